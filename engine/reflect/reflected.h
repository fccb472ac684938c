#pragma once
// The common root of everything the registry can describe at run time: engine objects (scene
// objects, components, assets) and plain records. Members are reached through a Reflected pointer.

#include <memory>

namespace engine {

class TypeInfo;

class Reflected {
 public:
  virtual ~Reflected() = default;
  virtual const TypeInfo* type() const = 0;
};

// Base of plain registered records: data carried between components, authored lists (bindings,
// field entries), the payloads of events. Records held by value are copied when boxed; records held
// through std::shared_ptr are shared, as reference records are.
class Record : public Reflected {
 public:
  static const TypeInfo* StaticType();
  const TypeInfo* type() const override { return StaticType(); }
};

}  // namespace engine
