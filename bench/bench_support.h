#pragma once
// What several benchmarks set up the same way: the log switched off for the run, and a data folder
// of their own (no saved game of another run), removed afterwards.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/log/log.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/local_storage.h"

namespace bench {

struct QuietLog {
  QuietLog() { engine::Log::SetEnabled(false); }
  ~QuietLog() { engine::Log::SetEnabled(true); }
};

struct TempDataFolder {
  std::filesystem::path folder;
  TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skate-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder = pattern;
    engine::DataFolder::Set(folder);
  }
  ~TempDataFolder() {
    engine::LocalStorage::Close();
    engine::DataFolder::Set({});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;
};

}  // namespace bench
