#pragma once
// The game's one local key-value store, kept in the data folder (data_folder.h) as "local_storage.db".
// It opens on first use and again whenever the data folder in use has changed, so a test that points
// the data folder at a temporary folder gets a store of its own. Failures throw StorageError.

#include <string>
#include <string_view>

#include "engine/storage/key_value_store.h"

namespace engine {

class LocalStorage {
 public:
  static constexpr const char* kFileName = "local_storage.db";

  // The store of the data folder in use (made, with the folder, when missing).
  static KeyValueStore& Store();
  // Closes the store (it opens again on next use); everything written stays on disk.
  static void Close();

  static bool Has(std::string_view key) { return Store().Has(key); }
  static std::string GetString(std::string_view key, std::string_view fallback = {}) {
    return Store().GetString(key, fallback);
  }
  static int GetInt(std::string_view key, int fallback = 0) { return Store().GetInt(key, fallback); }
  static float GetFloat(std::string_view key, float fallback = 0.0f) { return Store().GetFloat(key, fallback); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void Delete(std::string_view key) { Store().Delete(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static void Flush() { Store().Flush(); }
};

}  // namespace engine
