#pragma once
// A persistent key-value store on one SQLite database file: strings, 32-bit ints and 32-bit floats
// under text keys. A key holds one value of one kind; reading it as another kind gives the fallback,
// as when the key is missing, and so does a number beyond the kind's range that another writer of
// the file left (an integer past 32 bits, a real past the float range). Writes reach the database at
// once (so a crash of the game keeps them); Flush makes everything written so far durable on disk,
// also across a power cut, before it returns. Every failure of the database throws StorageError.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
 public:
  // Opens the database file, making it (not its folder) when missing.
  explicit KeyValueStore(const std::filesystem::path& file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  const std::filesystem::path& file() const { return file_; }

  bool Has(std::string_view key) const;

  std::optional<std::string> FindString(std::string_view key) const;
  std::optional<int> FindInt(std::string_view key) const;
  std::optional<float> FindFloat(std::string_view key) const;

  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);

  // Removes the key (nothing when missing).
  void Delete(std::string_view key);
  void DeleteAll();

  void Flush();

 private:
  class Statement;
  void Exec(const char* sql);
  [[noreturn]] void Fail(const char* what) const;
  sqlite3_stmt* Prepare(const char* sql);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* checkpoint_ = nullptr;
};

}  // namespace engine
