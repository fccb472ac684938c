/*
 * Resolves asset paths to files under a folder chosen afresh on each call, from two process-wide
 * strings and the environment, so a later SetOverride takes effect at the next FileOf.
 */
#include "engine/reflect/asset_folder.h"

#include <cstdlib>

#include "engine/reflect/text_scan.h"

namespace engine {
namespace {
struct Settings {
  std::string builtIn;
  std::string override;
};
Settings& TheSettings() {
  static Settings s;
  return s;
}
}  // namespace

std::string AssetFolder::Path() {
  const Settings& s = TheSettings();
  if (!s.override.empty()) return s.override;
  if (const char* env = std::getenv("SKATE_ASSET_DIR"); env && *env) return env;
  if (!s.builtIn.empty()) return s.builtIn;
  return "assets";
}

void AssetFolder::SetDefault(std::string folder) { TheSettings().builtIn = std::move(folder); }
void AssetFolder::SetOverride(std::string folder) { TheSettings().override = std::move(folder); }

bool AssetFolder::IsSafeAssetPath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.front() == '\\') return false;
  if (p.size() >= 2 && p[1] == ':') return false;  // a drive letter
  // Whole segments are compared, after splitting at both separators: "a\..\b" is refused, "a..b"
  // passes.
  for (std::string_view segment : SplitText(p, "/\\"))
    if (segment == "..") return false;
  // C file functions stop at a NUL, so "a\0b" would open "a".
  return p.find('\0') == std::string_view::npos;
}

std::optional<std::string> AssetFolder::FileOf(std::string_view assetPath) {
  if (!IsSafeAssetPath(assetPath)) return std::nullopt;
  std::string folder = Path();
  // Adds the separator when missing: "data" and "x.json" give "data/x.json".
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder + std::string(assetPath);
}

}  // namespace engine
