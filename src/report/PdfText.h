#pragma once
// The text layer of PDF files written with Qt's PDF writer in CJK faces: the
// faces draw a Kangxi radical and its ideograph with one glyph, and the
// writer names a glyph by its lowest code point, so "电力" would be found as
// "电⼒". MendPdfText maps such radicals back to the ideograph.

#include <QByteArray>
#include <QStringList>

// Rewrites the ToUnicode maps of `pdf` in place for the given font families;
// the file's offsets stay right.
void MendPdfText(QByteArray &pdf, const QStringList &families);
