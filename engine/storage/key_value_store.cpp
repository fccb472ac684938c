#include "engine/storage/key_value_store.h"

#include <sqlite3.h>

#include <cstdint>
#include <limits>

#include "engine/reflect/value_convert.h"
#include "engine/storage/storage_error.h"

namespace engine {
namespace {

// One row per key; the value column has no declared type, so each value keeps the storage class it
// was written with (TEXT, INTEGER or REAL) and a read can tell the kinds apart.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// How long a write waits for another process holding the database (milliseconds).
constexpr int kBusyTimeoutMs = 2000;

}  // namespace

// Binds a key, runs a statement to its first row and resets it on every way out, so that no read
// stays open (an open read would keep Flush from checkpointing).
class KeyValueStore::Statement {
 public:
  Statement(const KeyValueStore& store, sqlite3_stmt* stmt) : store_(store), stmt_(stmt) {}
  ~Statement() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement& Text(int index, std::string_view text) {
    // The 64-bit length: an int one would wrap for texts past 2 GB.
    Check(sqlite3_bind_text64(stmt_, index, text.data(), static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
    return *this;
  }
  Statement& Int(int index, int v) {
    Check(sqlite3_bind_int(stmt_, index, v));
    return *this;
  }
  Statement& Real(int index, double v) {
    Check(sqlite3_bind_double(stmt_, index, v));
    return *this;
  }
  // True when a row came back.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    store_.Fail("step");
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  void Check(int rc) const {
    if (rc != SQLITE_OK) store_.Fail("bind");
  }
  const KeyValueStore& store_;
  sqlite3_stmt* stmt_;
};

KeyValueStore::KeyValueStore(const std::filesystem::path& file) : file_(file) {
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StorageError("Cannot open the store " + file_.string() + ": " + why);
  }
  try {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Write-ahead log: a commit appends to the log (kept by a crash of the game); the log is synced to
    // disk and folded into the database by Flush's checkpoint.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec(kSchema);
    select_ = Prepare("SELECT value FROM entries WHERE key = ?1");
    upsert_ = Prepare(
        "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    delete_ = Prepare("DELETE FROM entries WHERE key = ?1");
    deleteAll_ = Prepare("DELETE FROM entries");
    checkpoint_ = Prepare("PRAGMA wal_checkpoint(FULL)");
  } catch (...) {
    for (sqlite3_stmt* s : {select_, upsert_, delete_, deleteAll_, checkpoint_}) sqlite3_finalize(s);
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

KeyValueStore::~KeyValueStore() {
  for (sqlite3_stmt* s : {select_, upsert_, delete_, deleteAll_, checkpoint_}) sqlite3_finalize(s);
  // Closing the last connection checkpoints the log into the database file.
  sqlite3_close(db_);
}

void KeyValueStore::Fail(const char* what) const {
  throw StorageError("Store " + file_.string() + " failed to " + what + ": " + sqlite3_errmsg(db_));
}

void KeyValueStore::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    throw StorageError("Cannot prepare the store " + file_.string() + ": " + why);
  }
}

sqlite3_stmt* KeyValueStore::Prepare(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) Fail("prepare");
  return stmt;
}

bool KeyValueStore::Has(std::string_view key) const {
  Statement s(*this, select_);
  return s.Text(1, key).Step();
}

std::optional<std::string> KeyValueStore::FindString(std::string_view key) const {
  Statement s(*this, select_);
  if (!s.Text(1, key).Step() || sqlite3_column_type(s.get(), 0) != SQLITE_TEXT) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.get(), 0)));
}

// The database file is outside input (another program may have written it): a number this store
// could not have written, beyond its kind's range, reads as a value of another kind, never wrapped
// or narrowed.
std::optional<int> KeyValueStore::FindInt(std::string_view key) const {
  Statement s(*this, select_);
  if (!s.Text(1, key).Step() || sqlite3_column_type(s.get(), 0) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 v = sqlite3_column_int64(s.get(), 0);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<float> KeyValueStore::FindFloat(std::string_view key) const {
  Statement s(*this, select_);
  if (!s.Text(1, key).Step() || sqlite3_column_type(s.get(), 0) != SQLITE_FLOAT) return std::nullopt;
  return NearestFloat(sqlite3_column_double(s.get(), 0));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  std::optional<std::string> v = FindString(key);
  return v ? std::move(*v) : std::string(fallback);
}
int KeyValueStore::GetInt(std::string_view key, int fallback) const { return FindInt(key).value_or(fallback); }
float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
  return FindFloat(key).value_or(fallback);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Statement s(*this, upsert_);
  s.Text(1, key).Text(2, value).Step();
}
void KeyValueStore::SetInt(std::string_view key, int value) {
  Statement s(*this, upsert_);
  s.Text(1, key).Int(2, value).Step();
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
  Statement s(*this, upsert_);
  s.Text(1, key).Real(2, static_cast<double>(value)).Step();
}

void KeyValueStore::Delete(std::string_view key) {
  Statement s(*this, delete_);
  s.Text(1, key).Step();
}

void KeyValueStore::DeleteAll() {
  Statement s(*this, deleteAll_);
  s.Step();
}

void KeyValueStore::Flush() {
  // The checkpoint syncs the log, copies it into the database file and syncs that; its first column
  // is 1 when a reader or writer kept it from finishing.
  Statement s(*this, checkpoint_);
  if (!s.Step()) Fail("flush");
  if (sqlite3_column_int(s.get(), 0) != 0)
    throw StorageError("Store " + file_.string() + " failed to flush: the database is busy");
}

}  // namespace engine
