#pragma once
// The registration rule of the optimisation managers' lists: a missing item is ignored, an item is
// listed at most once, and unregistering removes its first entry.

#include <algorithm>
#include <vector>

#include "engine/core/object.h"

namespace skate {

// True when the item was added.
template <class T>
bool TrackOnce(std::vector<engine::Ref<T>>& list, T* item) {
  if (!item) return false;
  if (std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.get() == item; })) return false;
  list.emplace_back(item);
  return true;
}

// True when an entry was removed.
template <class T>
bool Untrack(std::vector<engine::Ref<T>>& list, T* item) {
  if (!item) return false;
  auto it = std::find_if(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.get() == item; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace skate
