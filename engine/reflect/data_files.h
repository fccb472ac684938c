#pragma once
// The data files of scenes, templates and data assets: JSON documents in the asset folder
// (asset_folder.h), read into the world's scenes and asset store, and written back out.
//
//   scenes/<Name>.json     {"objects": [object...]}
//   templates/<...>.json   {"root": object}
//   <any>/<...>.json       {"type": "Board", "name": "Board01", "fields": {...}}   (a data asset)
//
// An object:   {"id": 1, "name": "Player", "active": false, "layer": "Water" | 4, "tag": "Player",
//               "static": true, "position": [x, y, z], "rotation": [x, y, z, w] (or "euler": [x, y, z]
//               in degrees), "scale": [x, y, z],
//               "components": [{"id": 2, "type": "Racer", "fields": {"baseSpeed": 20}}],
//               "children": [object...]}
// An instance of a template file, wherever an object may stand:
//               {"id": 7, "template": "templates/Racer.json", "name": "Racer 2", "position": [...],
//                "overrides": [{"path": "Body", "component": "Racer", "fields": {"isPlayer": true}}]}
// References in field values: {"ref": 2} (an object or component of the same file by its id), with
// optional "path" (a descendant of it, "Body/Board") and "component" (a type name; "index" picks a
// later one of that type); {"asset": "boards/Board01.json"} (another file); null.
//
// Every id is local to its file. Unknown component types, fields and keys are warnings naming the
// file and the member, and loading goes on; a file that is not JSON, or not of these shapes, is an
// error and loads nothing. So is a file nested deeper than kMaxDataFileNesting, or whose objects nest
// deeper than kMaxHierarchyDepth (json_limits.h); a template instance that would take its objects
// deeper is left out with a warning. Numbers are read whole and in range, never wrapped or narrowed
// ("layer": 4294967300 is an error, not layer 4).

#include <memory>
#include <string>

#include "engine/reflect/json_codec.h"

namespace engine {

class DataAsset;
class Object;
class Scene;
class Template;
class World;

class DataFiles {
 public:
  // Installs the asset loader of the world's asset store and the scene source of the scene catalog
  // (a scene name without a builder in code is looked up as scenes/<Name>.json). Done at start-up;
  // calling it again does nothing.
  static void Install();

  // The asset loader: a template or data asset from its file; nullptr (logged) when it cannot.
  static std::unique_ptr<Object> LoadAsset(World& world, const std::string& path);
  // Fills a scene that is being loaded from scenes/<Name>.json; false (logged) when it cannot.
  static bool BuildScene(World& world, Scene& scene, const std::string& sceneName);

  // Documents from already parsed JSON; `label` names the source in log lines. ReadScene fills the
  // scene the world is building, so it is called from a SceneBuilder (as BuildScene is).
  static void ReadScene(World& world, Scene& scene, const Json& doc, const std::string& label);
  static std::unique_ptr<Template> ReadTemplate(World& world, const Json& doc, const std::string& label);
  static std::unique_ptr<DataAsset> ReadDataAsset(World& world, const Json& doc, const std::string& label);

  // The documents of a loaded scene, template or data asset. Ids are numbered in document order;
  // fields are written when they differ from a new instance's.
  static Json WriteScene(const Scene& scene);
  static Json WriteTemplate(const Template& source);
  static Json WriteDataAsset(const DataAsset& asset);
  // The text of a document as files keep it: two-space indentation, arrays of plain values on one line.
  static std::string Dump(const Json& doc);

  // The parsed file of an asset path; nullptr (logged as "[DataFile] ..." errors) when the path is
  // unsafe, the file is missing or it is not JSON.
  static std::unique_ptr<Json> ReadDocument(const std::string& path);
};

}  // namespace engine
