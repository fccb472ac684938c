#pragma once
// A scene: a named set of top-level scene objects. Loaded scenes run; the world also keeps a scene
// for objects that survive scene loads and a storage scene for template objects, which never run.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;

enum class SceneKind { Normal, Persistent, TemplateStorage };

class Scene {
 public:
  Scene(World& world, std::string name, SceneKind kind);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  SceneKind kind() const { return kind_; }
  // Objects of a live scene run (are created, enabled, updated).
  bool isLive() const { return live_; }
  World& world() const { return *world_; }
  std::vector<SceneObject*> rootObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class World;
  friend class SceneObject;

  World* world_;
  std::string name_;
  SceneKind kind_;
  bool live_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

// Fills a freshly made scene with its objects.
using SceneBuilder = std::function<void(World&, Scene&)>;

// The scenes the game can load, by name: built in code (Register) or found by a source such as the
// data-file loader (AddSource), which is asked for names that no code registered.
class SceneCatalog {
 public:
  static void Register(std::string name, SceneBuilder builder);
  static void AddSource(std::function<std::optional<SceneBuilder>(const std::string&)> source);
  static std::optional<SceneBuilder> Find(const std::string& name);
  static std::vector<std::string> RegisteredNames();
};

}  // namespace engine
