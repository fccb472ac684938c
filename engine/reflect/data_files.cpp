/*
 * Reads JSON files from the asset folder and hands them to the readers for templates, data assets
 * and scenes. Install connects the two ways in: the asset store calls LoadAsset with a path, and
 * the scene catalog gets a builder that runs BuildScene. Both go through ReadDocument, which turns
 * a path into parsed JSON or logs the reason and returns null. LoadAsset keeps the paths in
 * progress on one shared stack, because reading an asset can load further assets before it
 * returns.
 */
#include "engine/reflect/data_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/asset_folder.h"
#include "engine/reflect/json_limits.h"

namespace engine {
namespace {

// Asset files being read, innermost last: a file that refers back to one of them would never end.
std::vector<std::string>& LoadingStack() {
  static std::vector<std::string> stack;
  return stack;
}

// The name becomes part of a file path, so separators and the two dot names are refused. A scene
// in a subfolder, such as "a/b", therefore cannot be named.
bool IsSafeSceneName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != ".." &&
         name.find('\0') == std::string::npos;
}

std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }

}  // namespace

std::unique_ptr<Json> DataFiles::ReadDocument(const std::string& path) {
  std::optional<std::string> file = AssetFolder::FileOf(path);
  if (!file) {
    Log::Error(fmt::format("[DataFile] '{}' is not a path inside the asset folder", TextExcerpt(path, 200)));
    return nullptr;
  }
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    Log::Error(fmt::format("[DataFile] {}: cannot read the file '{}'", path, *file));
    return nullptr;
  }
  std::string text;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  // tellg gives -1 when seeking failed, which skips the read and leaves the stream failed for the
  // check below. An empty file passes that check and is left to the parser, which rejects empty
  // text.
  if (size > 0) {
    text.resize(static_cast<size_t>(size));
    in.seekg(0, std::ios::beg);
    in.read(text.data(), size);
  }
  if (!in && !in.eof()) {
    Log::Error(fmt::format("[DataFile] {}: cannot read the file '{}'", path, *file));
    return nullptr;
  }
  // Refused before the parser builds it: nothing that walks a document could walk this one safely.
  if (JsonNestsDeeperThan(text, kMaxDataFileNesting)) {
    Log::Error(fmt::format("[DataFile] {}: {}", TextExcerpt(path, 200), TooDeepMessage(kMaxDataFileNesting)));
    return nullptr;
  }
  auto doc = std::make_unique<Json>();
  try {
    *doc = Json::parse(text);
  } catch (const Json::exception& e) {
    Log::Error(fmt::format("[DataFile] {}: malformed JSON: {}", path, e.what()));
    return nullptr;
  }
  return doc;
}

std::unique_ptr<Object> DataFiles::LoadAsset(World& world, const std::string& path) {
  std::vector<std::string>& stack = LoadingStack();
  if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
    // When a.json loads b.json and that refers to a.json, the stack holds both and the message
    // shows a.json -> b.json -> a.json.
    std::string chain;
    for (const std::string& p : stack) chain += p + " -> ";
    Log::Error(fmt::format("[DataFile] {}: the file refers back to itself ({}{})", path, chain, path));
    return nullptr;
  }
  std::unique_ptr<Json> doc = ReadDocument(path);
  if (!doc) return nullptr;
  stack.push_back(path);
  // Pops on each return below and on a throw. A path left behind would make the next load of the
  // same file look like a cycle.
  struct Pop {
    std::vector<std::string>& s;
    ~Pop() { s.pop_back(); }
  } pop{stack};
  try {
    if (doc->is_object() && doc->contains("root")) return ReadTemplate(world, *doc, path);
    if (doc->is_object() && doc->contains("type")) return ReadDataAsset(world, *doc, path);
    if (doc->is_object() && doc->contains("objects")) {
      Log::Error(fmt::format("[DataFile] {}: a scene file is not an asset; load it as a scene", path));
    } else {
      Log::Error(fmt::format("[DataFile] {}: neither a template (\"root\") nor a data asset (\"type\")", path));
    }
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[DataFile] {}: loading failed: {}", path, e.what()));
  }
  return nullptr;
}

bool DataFiles::BuildScene(World& world, Scene& scene, const std::string& sceneName) {
  if (!IsSafeSceneName(sceneName)) {
    Log::Error(fmt::format("[DataFile] '{}' is not a scene name", sceneName));
    return false;
  }
  const std::string path = ScenePath(sceneName);
  std::unique_ptr<Json> doc = ReadDocument(path);
  if (!doc) return false;
  try {
    ReadScene(world, scene, *doc, path);
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[DataFile] {}: loading failed: {}", path, e.what()));
    return false;
  }
  return true;
}

void DataFiles::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  AssetStore::SetLoader(&DataFiles::LoadAsset);
  SceneCatalog::AddSource([](const std::string& name) -> std::optional<SceneBuilder> {
    if (!IsSafeSceneName(name)) return std::nullopt;
    std::optional<std::string> file = AssetFolder::FileOf(ScenePath(name));
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) return std::nullopt;
    // The name is captured by value because the builder can run after this lookup has returned.
    // The file is not parsed until then.
    return SceneBuilder([name](World& world, Scene& scene) { BuildScene(world, scene, name); });
  });
}

namespace {
// Every executable that links the engine reads data files without having to ask.
const bool kDataFilesInstalled = (DataFiles::Install(), true);
}  // namespace

}  // namespace engine
