#pragma once
// Templates and data assets, and the world's store of them by path.
//
// A template is a tree of scene objects and components kept out of every loaded scene; it never
// runs, and World::Instantiate copies it. A data asset is shared, read-only authored configuration;
// World::InstantiateAsset makes a private copy that may be changed.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/type_macros.h"

namespace engine {

class SceneObject;
class World;
template <class T>
class TypeBuilder;

class DataAsset : public Object {
  SKATE_TYPE(DataAsset, Object)

 public:
  // The path it was loaded from ("boards/Board01.json"); empty for assets made in code and copies.
  const std::string& assetPath() const { return assetPath_; }
  void setAssetPath(std::string p) { assetPath_ = std::move(p); }
  bool isCopy() const { return isCopy_; }

 private:
  friend class World;
  std::string assetPath_;
  bool isCopy_ = false;
};

class Template final : public Object {
  SKATE_TYPE(Template, Object)

 public:
  Template() = default;
  ~Template() override;
  SceneObject& root() const { return *root_; }
  const std::string& assetPath() const { return assetPath_; }
  void setAssetPath(std::string p) { assetPath_ = std::move(p); }
  const std::string& name() const override;
  void setName(std::string name) override;

 private:
  friend class World;
  SceneObject* root_ = nullptr;  // owned by the world's template storage
  std::string assetPath_;
};

// Loads an asset file by path; installed by the data-file layer.
using AssetLoader = std::function<std::unique_ptr<Object>(World&, const std::string& path)>;

class AssetStore {
 public:
  explicit AssetStore(World& world) : world_(world) {}
  ~AssetStore();

  // The asset at that path, loading it on first use; nullptr (logged by the loader) when it cannot.
  Object* Load(const std::string& path);
  template <class T>
  T* Load(const std::string& path) {
    return dynamic_cast<T*>(Load(path));
  }
  Object* Find(const std::string& path) const;
  // Takes an asset made in code under a path (replacing none: a path already taken is kept).
  Object* Add(const std::string& path, std::unique_ptr<Object> asset);
  // Keeps a private copy or other run-time asset alive until it is destroyed or the world ends.
  Object* Keep(std::unique_ptr<Object> asset);
  bool Remove(const Object* asset);  // frees it; false when the store does not hold it
  void Clear();

  static void SetLoader(AssetLoader loader);

 private:
  World& world_;
  std::unordered_map<std::string, std::unique_ptr<Object>> byPath_;
  std::vector<std::unique_ptr<Object>> runtime_;
};

}  // namespace engine
