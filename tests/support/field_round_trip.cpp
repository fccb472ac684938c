/*
 * Copies registered fields by mutual recursion: RoundTripFields rebuilds each boxed value, and
 * Rebuild calls it again for records.
 */
#include "tests/support/field_round_trip.h"

#include <memory>

namespace skate::testing {

engine::Value Rebuild(const engine::Value& v) {
  using engine::TypeKind;
  switch (v.kind()) {
    case TypeKind::List: {
      auto items = std::make_shared<engine::ValueList>();
      for (const engine::Value& e : *v.asList()) items->push_back(Rebuild(e));
      return engine::Value::List(v.type(), std::move(items));
    }
    case TypeKind::Record: {
      const engine::Record& source = *v.asRecord();
      std::unique_ptr<engine::Reflected> made = source.type()->Create();
      // The downcast relies on a value of Record kind having a type that derives from Record.
      std::shared_ptr<engine::Record> copy(static_cast<engine::Record*>(made.release()));
      RoundTripFields(source, *copy);
      return engine::Value::FromRecord(std::move(copy));
    }
    // Any other kind is returned as it is, so a reference still names the same object.
    default: return v;
  }
}

void RoundTripFields(const engine::Reflected& from, engine::Reflected& to) {
  for (const engine::FieldInfo* f : from.type()->Fields()) {
    // A skipped field keeps whatever value `to` already had.
    if (!f->serialized || f->readOnly || !f->set) continue;
    f->set(&to, Rebuild(f->get(&from)));
  }
}

}  // namespace skate::testing
