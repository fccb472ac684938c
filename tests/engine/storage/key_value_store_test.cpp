/*
 * Exercises the SQLite-backed key-value store, the local storage built over the data folder, and
 * the choice of that folder. Store tests open one database path several times, or edit it through
 * raw SQLite, so that results come from the file and not from one object's memory. The later tests
 * change process-wide state, the data folder and environment variables, and rely on destructors to
 * put it back.
 */
#include "engine/storage/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/storage/data_folder.h"
#include "engine/storage/file_storage.h"
#include "engine/storage/local_storage.h"
#include "engine/storage/storage_error.h"
#include "tests/support/temp_data_folder.h"

namespace {

using engine::KeyValueStore;
using engine::StorageError;

class KeyValueStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder.path() / "store.db"; }
  skate::testing::TempDataFolder folder;
};

TEST_F(KeyValueStoreTest, EachKindRoundTripsAndSurvivesReopening) {
  // Keys and values that would break a store that pasted them into SQL text.
  const std::string hostileKey = "x'); DROP TABLE entries; --";
  // The zero byte is appended as a char because a literal converted to std::string would end
  // there. The value comes back whole only if text is stored and read by length.
  const std::string text = std::string("Tiền \"thưởng\"\n\t\\ 🎁 ") + '\0' + "tail";
  {
    // The inner scope closes this store before the next one opens the same file.
    KeyValueStore store(File());
    store.SetString("name", text);
    store.SetInt("coins", std::numeric_limits<int>::min());
    store.SetFloat("volume", 0.1f);
    store.SetString(hostileKey, "still a value");
    store.SetString("", "empty key");
    store.Flush();
  }
  KeyValueStore store(File());
  EXPECT_EQ(store.GetString("name"), text);
  EXPECT_EQ(store.GetInt("coins"), std::numeric_limits<int>::min());
  // Exact equality holds because a float widened to SQLite's double and narrowed again is
  // unchanged.
  EXPECT_EQ(store.GetFloat("volume"), 0.1f);
  EXPECT_EQ(store.GetString(hostileKey), "still a value");
  EXPECT_EQ(store.GetString(""), "empty key");
  EXPECT_TRUE(store.Has("coins"));
}

TEST_F(KeyValueStoreTest, AKeyHoldsOneKindAndOtherKindsReadAsTheFallback) {
  KeyValueStore store(File());
  EXPECT_FALSE(store.Has("k"));
  EXPECT_EQ(store.GetInt("k", 7), 7);
  EXPECT_EQ(store.GetString("k", "none"), "none");
  store.SetInt("k", 5);
  // The Find calls return an empty optional where the Get calls return the fallback, so a caller
  // can tell a stored value from a default.
  EXPECT_EQ(store.FindString("k"), std::nullopt);
  EXPECT_EQ(store.GetFloat("k", -1.0f), -1.0f);
  store.SetString("k", "5");  // a new value replaces the old one and its kind
  EXPECT_EQ(store.FindInt("k"), std::nullopt);
  EXPECT_EQ(store.GetString("k"), "5");
  store.SetFloat("k", 2.5f);
  EXPECT_EQ(store.FindFloat("k"), 2.5f);
}

// Another program may have written the file: numbers beyond a kind's range read as the fallback,
// never wrapped (4294967300 is not 4) or narrowed (1e39 is not an infinity).
TEST_F(KeyValueStoreTest, NumbersBeyondAKindsRangeReadAsTheFallback) {
  { KeyValueStore store(File()); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  // The insert needs the entries table, which the store opened and closed just above has created.
  // Cut to 32 bits, 4294967300 and -4294967292 would both become 4, a believable wrong value.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO entries VALUES ('wide', 4294967300), ('wideNegative', -4294967292), "
                         "('largest', 2147483647), ('huge', 1e39), ('hugeNegative', -1e39), ('float', 3.4028235e38)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  KeyValueStore store(File());
  EXPECT_EQ(store.GetInt("wide", -1), -1);
  EXPECT_EQ(store.GetInt("wideNegative", -1), -1);
  // The limit itself is in range, so the check must include it.
  EXPECT_EQ(store.GetInt("largest"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetFloat("huge", -1.0f), -1.0f);
  EXPECT_EQ(store.GetFloat("hugeNegative", -1.0f), -1.0f);
  // As a double, 3.4028235e38 lies slightly above the largest float but rounds to it. Comparing
  // the double directly with that maximum would reject the value, so the range test has to allow
  // for rounding.
  EXPECT_EQ(store.GetFloat("float"), std::numeric_limits<float>::max());
}

TEST_F(KeyValueStoreTest, DeleteRemovesOneKeyAndDeleteAllEveryKey) {
  KeyValueStore store(File());
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.Delete("a");
  // Deleting an absent key must be harmless: an exception here would fail the test.
  store.Delete("missing");
  EXPECT_FALSE(store.Has("a"));
  EXPECT_TRUE(store.Has("b"));
  store.DeleteAll();
  EXPECT_FALSE(store.Has("b"));
}

TEST_F(KeyValueStoreTest, WritesReachTheDatabaseWithoutWaitingForClose) {
  // This store stays open until the test ends, so the reader below cannot owe its result to the
  // writer's closing.
  KeyValueStore writer(File());
  writer.SetString("GameSave", "doc");
  writer.Flush();
  KeyValueStore reader(File());  // a second connection, as after a crash of the first
  EXPECT_EQ(reader.GetString("GameSave"), "doc");
}

TEST_F(KeyValueStoreTest, AFileThatIsNotADatabaseIsAClearError) {
  // SQLite reads a file's header lazily, so opening the handle alone can succeed on these bytes.
  // The constructor must touch the database for the error to surface there.
  engine::files::WriteAtomic(File(), std::string(4096, 'x'));
  try {
    KeyValueStore store(File());
    FAIL() << "opened a file that is not a database";
  } catch (const StorageError& e) {
    EXPECT_NE(std::string(e.what()).find(File().string()), std::string::npos) << e.what();
  }
}

TEST(LocalStorageTest, FollowsTheDataFolderInUse) {
  skate::testing::TempDataFolder first;
  engine::LocalStorage::SetInt("level", 3);
  EXPECT_TRUE(std::filesystem::exists(first.path() / engine::LocalStorage::kFileName));
  {
    // Constructing the second folder redirects the data folder, and leaving the scope restores the
    // first. Local storage has to notice both switches: a connection kept from the first folder
    // would still find "level" here.
    skate::testing::TempDataFolder second;
    EXPECT_FALSE(engine::LocalStorage::Has("level"));
  }
  EXPECT_EQ(engine::DataFolder::Path(), first.path());
  EXPECT_EQ(engine::LocalStorage::GetInt("level"), 3);
}

// Restores an environment variable when the test ends.
class EnvVar {
 public:
  explicit EnvVar(const char* name) : name_(name) {
    // The value is copied because later setenv calls may invalidate the pointer from getenv. An
    // empty optional means the variable was unset, which differs from being set to an empty
    // string.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  void Set(const char* v) { setenv(name_, v, 1); }
  void Unset() { unsetenv(name_); }

 private:
  // Just the pointer is kept, so the name must outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolderTest, DefaultIsTheUsersDataFolderAndASettingReplacesIt) {
  // Both variables are saved before either changes, and are restored even if an expectation fails.
  EnvVar xdg("XDG_DATA_HOME"), home("HOME");
  home.Set("/home/rider");
  xdg.Set("/data/xdg");
  EXPECT_EQ(engine::DataFolder::DefaultPath(), std::filesystem::path("/data/xdg/skate-racer"));
  // A relative path is treated like an unset variable, so the result falls back to the folder
  // under HOME.
  xdg.Set("relative/ignored");
  EXPECT_EQ(engine::DataFolder::DefaultPath(), std::filesystem::path("/home/rider/.local/share/skate-racer"));
  xdg.Unset();
  EXPECT_EQ(engine::DataFolder::DefaultPath(), std::filesystem::path("/home/rider/.local/share/skate-racer"));

  skate::testing::TempDataFolder chosen;
  EXPECT_TRUE(engine::DataFolder::IsSet());
  EXPECT_EQ(engine::DataFolder::Path(), chosen.path());
}

}  // namespace
