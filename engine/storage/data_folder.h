#pragma once
// The folder where the game keeps what it writes for the player: the key-value store and saved files.
// By default the user's data folder ($XDG_DATA_HOME, else ~/.local/share) with a folder of the game's
// own; a setting (the app's --data-dir flag sets it, tests point it at a temporary folder) chooses
// another.

#include <filesystem>

namespace engine {

class DataFolder {
 public:
  // The folder in use: the one set, else the default. Not created by asking.
  static std::filesystem::path Path();
  // The folder in use, created (with its parents) when missing. Throws StorageError when it cannot be.
  static std::filesystem::path Ensure();
  // Chooses another folder; an empty path goes back to the default.
  static void Set(std::filesystem::path folder);
  static bool IsSet();
  // $XDG_DATA_HOME/skate-racer when that variable holds an absolute path, else ~/.local/share/skate-racer.
  static std::filesystem::path DefaultPath();

  // The folder's own name under the user's data folder.
  static constexpr const char* kGameFolderName = "skate-racer";
};

}  // namespace engine
