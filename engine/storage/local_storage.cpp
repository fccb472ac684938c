/*
 * Keeps one store for the process and checks its path on each request. A reference from Store()
 * lasts only until Close() or a request after the folder has changed.
 */
#include "engine/storage/local_storage.h"

#include <memory>

#include "engine/storage/data_folder.h"

namespace engine {
namespace {
std::unique_ptr<KeyValueStore>& Open() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}
}  // namespace

KeyValueStore& LocalStorage::Store() {
  std::unique_ptr<KeyValueStore>& store = Open();
  std::filesystem::path file = DataFolder::Path() / kFileName;
  if (!store || store->file() != file) {
    // Emptied first, so if opening throws, the next call tries again.
    store.reset();
    DataFolder::Ensure();
    store = std::make_unique<KeyValueStore>(file);
  }
  return *store;
}

void LocalStorage::Close() { Open().reset(); }

}  // namespace engine
