#pragma once
// Where the authored data files are read from. In order: the folder set by the command line
// (SetOverride), the environment variable SKATE_ASSET_DIR, the executable's built-in folder
// (SetDefault, given the compile-time SKATE_ASSET_DIR at start-up), and last "assets" under the
// working directory.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AssetFolder {
 public:
  static std::string Path();
  static void SetDefault(std::string folder);
  static void SetOverride(std::string folder);  // empty: no override
  // The file of an asset path ("scenes/Demo.json") inside the folder; nothing for paths that are
  // empty, absolute or climb out of the folder ("../x").
  static std::optional<std::string> FileOf(std::string_view assetPath);
  static bool IsSafeAssetPath(std::string_view assetPath);
};

}  // namespace engine
