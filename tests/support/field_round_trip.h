#pragma once
// Carries every serialized registered field of one object into another, the way the data files
// write an object out and read it back: each field's boxed value is taken apart into plain values
// (lists, records, numbers, vectors, references) and rebuilt, so nothing is shared with the source.

#include "engine/reflect/type_info.h"
#include "engine/reflect/value.h"

namespace skate::testing {

// A deep copy of a boxed value: lists and records are rebuilt from their parts.
engine::Value Rebuild(const engine::Value& v);

// Sets every serialized field of `to` from `from` (both of the same registered type).
void RoundTripFields(const engine::Reflected& from, engine::Reflected& to);

}  // namespace skate::testing
