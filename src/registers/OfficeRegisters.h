#pragma once
// What the office registers add to the register engine: the shipment's
// sender from the company profile, "交换 &O" and the company look-ups of
// its search.

#include "RegisterEditScreen.h"

RegisterHooks SendHooks();
