/*
 * Holds a scene's top-level objects and the process-wide catalog that turns a scene name into a
 * builder. Code registrations and sources both feed the catalog, and Find tries the registrations
 * first.
 */
#include "engine/core/scene.h"

#include <map>

#include "engine/core/scene_object.h"

namespace engine {

Scene::Scene(World& world, std::string name, SceneKind kind) : world_(&world), name_(std::move(name)), kind_(kind) {}
// Defined here because destroying roots_ needs the complete SceneObject type, which the header
// only declares.
Scene::~Scene() = default;

std::vector<SceneObject*> Scene::rootObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

namespace {
struct Catalog {
  std::map<std::string, SceneBuilder> builders;
  std::vector<std::function<std::optional<SceneBuilder>(const std::string&)>> sources;
};
// Built on first use, so registrations made during static initialisation find it ready.
Catalog& TheCatalog() {
  static Catalog c;
  return c;
}
}  // namespace

void SceneCatalog::Register(std::string name, SceneBuilder builder) {
  // A second registration under the same name replaces the first.
  TheCatalog().builders[std::move(name)] = std::move(builder);
}

void SceneCatalog::AddSource(std::function<std::optional<SceneBuilder>(const std::string&)> source) {
  TheCatalog().sources.push_back(std::move(source));
}

std::optional<SceneBuilder> SceneCatalog::Find(const std::string& name) {
  Catalog& c = TheCatalog();
  if (auto it = c.builders.find(name); it != c.builders.end()) return it->second;
  // Sources are asked in the order they were added, and the first answer wins.
  for (auto& source : c.sources)
    if (auto b = source(name)) return b;
  return std::nullopt;
}

std::vector<std::string> SceneCatalog::RegisteredNames() {
  std::vector<std::string> out;
  for (const auto& [name, _] : TheCatalog().builders) out.push_back(name);
  return out;
}

}  // namespace engine
