/*
 * Remembers a TemplateInstanceInfo for scene objects in one process-wide table. Record adds or
 * replaces an entry, first sweeping out those of destroyed objects once the table has reached its
 * threshold, and Find looks an entry up.
 */
#include "engine/reflect/template_instances.h"

#include <unordered_map>

#include "engine/core/scene_object.h"

namespace engine {
namespace {

struct Table {
  // Keyed by handle: an entry of a destroyed object can never match a later object in its slot.
  std::unordered_map<uint64_t, TemplateInstanceInfo> byHandle;
  size_t pruneAt = 256;
};

Table& TheTable() {
  static Table t;
  return t;
}

// Generation 2 and index 5 give 0x200000005. PruneDead splits keys the same way, so both must
// change together.
uint64_t KeyOf(const Object& o) {
  ObjectHandle h = o.handle();
  return (static_cast<uint64_t>(h.generation) << 32) | h.index;
}

void PruneDead(Table& t) {
  for (auto it = t.byHandle.begin(); it != t.byHandle.end();) {
    ObjectHandle h{static_cast<uint32_t>(it->first & 0xFFFFFFFFu), static_cast<uint32_t>(it->first >> 32)};
    it = h.Get() ? std::next(it) : t.byHandle.erase(it);
  }
  // Doubling the survivors keeps sweeps rare: 300 left puts the next at 600.
  t.pruneAt = std::max<size_t>(256, t.byHandle.size() * 2);
}

}  // namespace

void TemplateInstances::Record(const SceneObject& root, TemplateInstanceInfo info) {
  Table& t = TheTable();
  if (t.byHandle.size() >= t.pruneAt) PruneDead(t);
  t.byHandle[KeyOf(root)] = std::move(info);
}

const TemplateInstanceInfo* TemplateInstances::Find(const SceneObject& root) {
  Table& t = TheTable();
  auto it = t.byHandle.find(KeyOf(root));
  // The pointer leads into the table and lasts only as long as its entry.
  return it == t.byHandle.end() ? nullptr : &it->second;
}

}  // namespace engine
