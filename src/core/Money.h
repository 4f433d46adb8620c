#pragma once
// Amounts kept to the fen.

// `amount` rounded to the fen, halves away from zero. The amount is first
// read at 15 significant digits, as the decimal it stands for, so the
// binary error of a computed value does not decide the rounding
// (0.125 and a product that comes out as 0.12499999999999999 both give
// 0.13). Zero comes back as +0.0; an amount too large to carry fen, or one
// that is not a finite number, comes back unchanged.
double RoundToFen(double amount);
