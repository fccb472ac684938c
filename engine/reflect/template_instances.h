#pragma once
// Which scene objects were placed from a template file, and which of their fields the placing file
// overrode. The writer of data files uses it to write such an object back as the instance it was
// authored as. Game code never needs it: an instance is an ordinary tree of objects.

#include <string>
#include <vector>

namespace engine {

class SceneObject;

struct TemplateOverride {
  std::string path;       // below the instance's root; empty for the root itself
  std::string component;  // type name as authored
  int index = 0;          // which component of that type
  std::vector<std::string> fields;
};

struct TemplateInstanceInfo {
  std::string templatePath;
  std::vector<TemplateOverride> overrides;
};

class TemplateInstances {
 public:
  static void Record(const SceneObject& root, TemplateInstanceInfo info);
  // nullptr when the object is not the root of a placed instance.
  static const TemplateInstanceInfo* Find(const SceneObject& root);
};

}  // namespace engine
