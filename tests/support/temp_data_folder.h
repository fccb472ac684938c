#pragma once
// Points the game's data folder (key-value store, saved files) at a fresh temporary folder for as long
// as it lives, then removes the folder and restores the previous setting. Tests never touch the
// user's real data folder.

#include <filesystem>

namespace skate::testing {

class TempDataFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace skate::testing
