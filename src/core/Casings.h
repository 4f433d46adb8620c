#pragma once
// The casing catalogue (TKeTi): casings with their category (a DicType code
// of the group "壳体"), number, name, specification, model and unit price.
// The charge sheets take a casing's description and price into row (4).

class RecordSet;

namespace Casings {
// Every casing with its category name (TypeName), in the order entered.
void open(RecordSet *rs);
// Writes the pending rows (the category name is only shown); throws
// DbError with the first failing row's reason (the row keeps its change).
void apply(RecordSet *rs);
}
