/*
 * Answers whether a shader declares a property by a linear, exact-match search, and keeps one
 * process-wide table that maps property names to ids and back.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <unordered_map>

#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

struct PropertyIds {
  std::unordered_map<std::string, int> byName;
  // The placeholder makes names.size() the next free id: the first name gets 1, the second 2.
  std::vector<std::string> names{""};  // [0] is "no property"
};

PropertyIds& Ids() {
  static PropertyIds ids;
  return ids;
}

}  // namespace

bool Shader::Declares(std::string_view property) const {
  return std::find(properties.begin(), properties.end(), property) != properties.end();
}

int Shader::PropertyToID(std::string_view name) {
  PropertyIds& ids = Ids();
  // The size is read before the name is appended; a known name ignores it and keeps its id.
  auto [it, added] = ids.byName.try_emplace(std::string(name), static_cast<int>(ids.names.size()));
  if (added) ids.names.push_back(it->first);
  return it->second;
}

const std::string& Shader::PropertyName(int id) {
  const PropertyIds& ids = Ids();
  if (id <= 0 || id >= static_cast<int>(ids.names.size())) return ids.names[0];
  return ids.names[static_cast<size_t>(id)];
}

void Shader::Bind(TypeBuilder<Shader>& t) { t.Field("properties", &Shader::properties); }

SKATE_REGISTER_TYPE(Shader)

}  // namespace engine
