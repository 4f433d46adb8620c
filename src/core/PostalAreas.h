#pragma once
// Postal areas (TPostalArea): province, city, town, postal code (PaAreaCode)
// and telephone area code (PaZip), one row per area.

class RecordSet;

namespace PostalAreas {
// Opens `rs` on every area, in the order they were entered.
void open(RecordSet *rs);
// Writes the pending rows; returns the number of rows that failed.
int apply(RecordSet *rs);
}
