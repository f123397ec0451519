// One visit of the fifteen entity kinds of a drawing state, for everything that treats the kinds
// alike: releasing the arrays, finding the record of an order-list entry, dumping the state and
// checking its invariants.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/jww_records.h"

namespace dimline {

// Calls f(kind, name, count, records) for each kind in the order of the kind codes, with the
// kind's count field and its array (const when `d` is). `name` is the array's member name.
template <class Data, class F>
void ForEachEntityKind(Data& d, F&& f) {
  f(kEntLine, "EntLine", d.EntLineN, d.EntLine);
  f(kEntCirc, "EntCirc", d.EntCircN, d.EntCirc);
  f(kEntArc, "EntArc", d.EntArcN, d.EntArc);
  f(kEntText, "EntText", d.EntTextN, d.EntText);
  f(kEntPnt, "EntPnt", d.EntPntN, d.EntPnt);
  f(kEntMark, "EntMark", d.EntMarkN, d.EntMark);
  f(kEntDim, "EntDim", d.EntDimN, d.EntDim);
  f(kEntBlk, "EntBlk", d.EntBlkN, d.EntBlk);
  f(kEntSld2, "EntSld2", d.EntSld2N, d.EntSld2);
  f(kEntSld3, "EntSld3", d.EntSld3N, d.EntSld3);
  f(kEntSld4, "EntSld4", d.EntSld4N, d.EntSld4);
  f(kEntSldC, "EntSldC", d.EntSldCN, d.EntSldC);
  f(kEntSldE, "EntSldE", d.EntSldEN, d.EntSldE);
  f(kEntSldO, "EntSldO", d.EntSldON, d.EntSldO);
  f(kEntSldG, "EntSldG", d.EntSldGN, d.EntSldG);
}

// Calls f(record) for element `index` of the array of `kind`; false, without calling, when the
// kind is none of the fifteen or the array has no such element.
template <class Data, class F>
bool VisitEntity(Data& d, int32_t kind, int32_t index, F&& f) {
  bool found = false;
  ForEachEntityKind(d, [&](EntKind k, const char*, auto&, auto& records) {
    if (k != kind || index < 0 || static_cast<size_t>(index) >= records.size()) return;
    f(records[static_cast<size_t>(index)]);
    found = true;
  });
  return found;
}

}  // namespace dimline
