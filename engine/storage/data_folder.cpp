/*
 * Works out the folder afresh on each request: a path set earlier wins, otherwise the environment
 * is consulted again, so a change to either shows in the next call. Ensure uses the same lookup
 * and then creates the folder on disk.
 */
#include "engine/storage/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/storage/storage_error.h"

namespace engine {
namespace {

// The static inside the function is built on first use, so even a call during static
// initialisation finds it ready.
std::filesystem::path& Chosen() {
  static std::filesystem::path chosen;
  return chosen;
}

// An empty HOME counts as missing; the user's password entry comes next, then the working
// directory.
std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
  // The base-directory convention ignores a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / kGameFolderName;
  return HomeFolder() / ".local" / "share" / kGameFolderName;
}

std::filesystem::path DataFolder::Path() { return Chosen().empty() ? DefaultPath() : Chosen(); }

bool DataFolder::IsSet() { return !Chosen().empty(); }

void DataFolder::Set(std::filesystem::path folder) { Chosen() = std::move(folder); }

std::filesystem::path DataFolder::Ensure() {
  std::filesystem::path folder = Path();
  std::error_code ec;
  // A folder that already exists is no error here, so repeated calls are harmless.
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder))
    throw StorageError("Cannot create the data folder " + folder.string() + ": " +
                       (ec ? ec.message() : std::string("not a folder")));
  return folder;
}

}  // namespace engine
