/*
 * Creates a uniquely named folder and redirects the data folder to it until destruction.
 */
#include "tests/support/temp_data_folder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/storage/data_folder.h"
#include "engine/storage/local_storage.h"

namespace skate::testing {

TempDataFolder::TempDataFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "skate-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make a temporary data folder");
  path_ = pattern;
  if (engine::DataFolder::IsSet()) previous_ = engine::DataFolder::Path();
  engine::DataFolder::Set(path_);
}

TempDataFolder::~TempDataFolder() {
  // Closed first, while the data folder still points at the temporary path.
  engine::LocalStorage::Close();
  engine::DataFolder::Set(previous_);
  // With an error_code, a failed removal does not throw from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace skate::testing
