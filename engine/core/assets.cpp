/*
 * Owns a world's assets in two groups: those filed by path, which Load reuses so that a path
 * yields one shared object, and runtime ones handed to Keep, which no path finds. On a miss Load
 * asks the installed loader and files the result through Add. Callers get plain pointers, which
 * last until the asset is removed or the store cleared.
 */
#include "engine/core/assets.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {
AssetLoader& Loader() {
  // One loader for the process, shared by every store.
  static AssetLoader loader;
  return loader;
}
}  // namespace

SKATE_REGISTER_TYPE(DataAsset)

Template::~Template() {
  if (root_) {
    World& w = root_->world();
    SceneObject* r = root_;
    // Cleared before the destruction, so that name() called meanwhile falls back to Object's name.
    root_ = nullptr;
    w.DestroyImmediate(r);
  }
}

const std::string& Template::name() const { return root_ ? root_->name() : Object::name(); }
void Template::setName(std::string name) {
  if (root_) root_->setName(name);
  Object::setName(std::move(name));
}

SKATE_REGISTER_TYPE(Template)

AssetStore::~AssetStore() { Clear(); }

void AssetStore::SetLoader(AssetLoader loader) { Loader() = std::move(loader); }

Object* AssetStore::Find(const std::string& path) const {
  auto it = byPath_.find(path);
  return it == byPath_.end() ? nullptr : it->second.get();
}

Object* AssetStore::Load(const std::string& path) {
  if (Object* o = Find(path)) return o;
  if (!Loader()) {
    Log::Error("[Assets] No asset loader is installed; cannot load '" + path + "'");
    return nullptr;
  }
  std::unique_ptr<Object> asset = Loader()(world_, path);
  if (!asset) return nullptr;
  return Add(path, std::move(asset));
}

Object* AssetStore::Add(const std::string& path, std::unique_ptr<Object> asset) {
  // The first asset under a path wins; the one passed in is destroyed on return.
  if (Object* existing = Find(path)) return existing;
  Object* raw = asset.get();
  if (auto* d = dynamic_cast<DataAsset*>(raw)) d->setAssetPath(path);
  if (auto* t = dynamic_cast<Template*>(raw)) t->setAssetPath(path);
  byPath_[path] = std::move(asset);
  return raw;
}

Object* AssetStore::Keep(std::unique_ptr<Object> asset) {
  runtime_.push_back(std::move(asset));
  return runtime_.back().get();
}

bool AssetStore::Remove(const Object* asset) {
  for (auto it = byPath_.begin(); it != byPath_.end(); ++it)
    if (it->second.get() == asset) {
      // Taken out of the map first, so the destructor runs at the return, when the store no longer
      // lists the asset.
      std::unique_ptr<Object> gone = std::move(it->second);
      byPath_.erase(it);
      return true;
    }
  auto it = std::find_if(runtime_.begin(), runtime_.end(), [&](const auto& p) { return p.get() == asset; });
  if (it == runtime_.end()) return false;
  std::unique_ptr<Object> gone = std::move(*it);
  runtime_.erase(it);
  return true;
}

void AssetStore::Clear() {
  // Copies first: they may refer to the shared assets they came from.
  while (!runtime_.empty()) {
    // Off the list before it is destroyed, so a destructor that reaches back into the store does
    // not find a half-removed entry.
    std::unique_ptr<Object> gone = std::move(runtime_.back());
    runtime_.pop_back();
  }
  while (!byPath_.empty()) {
    auto it = byPath_.begin();
    std::unique_ptr<Object> gone = std::move(it->second);
    byPath_.erase(it);
  }
}

}  // namespace engine
