/*
 * Keeps a process-wide table that maps handles to objects. The Object constructor claims a slot,
 * reusing a freed one first, and the destructor clears it and raises its generation. A handle
 * resolves only while its generation matches the slot's, which is how Ref notices that its target
 * is gone.
 */
#include "engine/core/object.h"

#include <vector>

#include "engine/reflect/type_info.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> free;
  size_t alive = 0;
  InstanceId nextId = 1;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object* ObjectHandle::Get() const {
  if (index == 0) return nullptr;
  const auto& slots = Table().slots;
  if (index >= slots.size()) return nullptr;
  const Slot& s = slots[index];
  // An object in slot 5 at generation 1 has handle {5, 1}. Its destruction raises the slot to 2,
  // so the old handle reads null even after a new object takes the slot as {5, 2}.
  return s.generation == generation ? s.object : nullptr;
}

Object::Object() {
  ObjectTable& t = Table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].object = this;
  handle_ = {index, t.slots[index].generation};
  id_ = t.nextId++;
  ++t.alive;
}

Object::~Object() {
  ObjectTable& t = Table();
  Slot& s = t.slots[handle_.index];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(handle_.index);
  --t.alive;
}

std::string Object::ToString() const {
  const TypeInfo* ti = type();
  return name() + " (" + (ti ? ti->name() : std::string("Object")) + ")";
}

size_t Object::AliveCount() { return Table().alive; }

}  // namespace engine

namespace engine {
const TypeInfo* Object::StaticType() {
  static const TypeInfo* t = [] {
    TypeInfo& ti = TypeRegistry::Get().Add("EngineObject", TypeKind::Object, typeid(Object));
    ti.setAbstract(true);
    return &ti;
  }();
  return t;
}
}  // namespace engine
