// The saved-data holder: when it loads and saves, where the document goes, backups and log texts.

#include "game/foundation/save/data_center.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/file_storage.h"
#include "engine/storage/local_storage.h"
#include "tests/game/foundation/save/save_test_types.h"
#include "tests/support/world_test.h"

namespace skate::save_test {

// Has one saved field each of integer, float and text type, and counts the two load hooks so that
// tests can tell a good load from a failed one.
class SaveTestCenter : public DataCenter {
  SKATE_TYPE(SaveTestCenter, DataCenter)
 public:
  int coin = 0;         // saved
  float volume = 1.0f;  // saved
  std::string playerName = "Player";  // saved
  engine::Ref<SaveTestBoard> current_board;
  std::vector<engine::Ref<SaveTestBoard>> boards;

  int loadedCalls = 0;
  int failedCalls = 0;
  // Lets a test run code, a throw included, from inside OnLoaded.
  std::function<void()> onLoadedHook;

  static void Bind(engine::TypeBuilder<SaveTestCenter>& t) {
    t.Field("coin", &SaveTestCenter::coin).Saved();
    t.Field("volume", &SaveTestCenter::volume).Saved();
    t.Field("playerName", &SaveTestCenter::playerName).Saved();
    // The references are not marked as saved, yet the marked fields of the boards in the list are
    // stored, under keys such as root.boards[0].speed_current_rate. The lists must therefore be
    // filled before a load.
    t.Field("current_board", &SaveTestCenter::current_board);
    t.Field("boards", &SaveTestCenter::boards);
  }

 protected:
  void OnLoaded() override {
    // Counted before the hook runs, so a hook that throws still counts as a call.
    ++loadedCalls;
    if (onLoadedHook) onLoadedHook();
  }
  void OnLoadFailed() override { ++failedCalls; }
};
SKATE_REGISTER_TYPE(SaveTestCenter)

}  // namespace skate::save_test

namespace {

using engine::LocalStorage;
using engine::LogLevel;
using skate::SerializableData;
using skate::save_test::SaveTestBoard;
using skate::save_test::SaveTestCenter;
namespace files = engine::files;

// The keys of the current document and of the one before it when saves go to local storage and not
// to a file.
constexpr const char* kMain = "GameSave";
constexpr const char* kBackup = "GameSave_Backup";

// Each item's value is a JSON text of its own, stored as a string, so the document is JSON inside
// JSON.
std::string DocWithCoin(int coin) {
  SerializableData d;
  d.items.push_back({"root.coin", SerializableData::Wrapper(engine::Value(coin)).ToJson()});
  return d.ToJson();
}

// Reads the document through the holder's own apply step, on a local holder that belongs to no
// scene object. An untouched probe has 0 coins, so the tests store other amounts.
int CoinIn(const std::string& doc) {
  SaveTestCenter probe;
  SerializableData::FromJson(doc).ApplyToDataCenter(probe, "root");
  return probe.coin;
}

// What a session stored outlives its world, so one test can end a session with Restart and load
// the result in the next.
class DataCenterTest : public skate::testing::WorldTest {
 protected:
  // A holder on a new object; `setUp` runs before its first frame (and so before its load).
  SaveTestCenter& Center(const std::function<void(SaveTestCenter&)>& setUp = {}) {
    SaveTestCenter* c = Make("DataCenter").AddComponent<SaveTestCenter>();
    if (setUp) setUp(*c);
    Frames(1);
    return *c;
  }
  // Ends the session (destroying the holder, which saves) and starts a new world.
  void Restart() {
    // The order matters: the old holder must write its save before the new world starts, and the
    // log is cleared last so that those lines are not counted for the new session.
    world_.reset();
    world_ = std::make_unique<engine::World>();
    log.Clear();
  }
  // Counts successful saves by their log lines in both modes. The file line ends in a path, so
  // only its beginning is compared.
  size_t Saves() const {
    size_t n = 0;
    for (const auto& e : log.entries())
      if (e.text == "[DataCenter] Saved to PlayerPrefs" || e.text.rfind("[DataCenter] Saved to: ", 0) == 0) ++n;
    return n;
  }
  static void FileMode(SaveTestCenter& c) { c.saveToJsonFile = true; }
  std::filesystem::path SavePath(const char* suffix = "") const {
    auto p = dataFolder.path() / "game_save.json";
    // Appends to the file name without a separator, so .bak gives game_save.json.bak and not a
    // file in a subfolder.
    p += suffix;
    return p;
  }
};

TEST_F(DataCenterTest, FirstRunWarnsOnceAndReportsAFailedLoad) {
  int started = 0, loaded = 0;
  SaveTestCenter& c = Center([&](SaveTestCenter& c) {
    c.onStartLoad.Subscribe([&] { ++started; });
    c.onLoaded.Subscribe([&] { ++loaded; });
  });
  EXPECT_EQ(started, 1);
  EXPECT_EQ(c.failedCalls, 1);
  EXPECT_EQ(c.loadedCalls, 0);
  EXPECT_EQ(loaded, 0);
  // The whole list is compared, so a second warning would fail the test too.
  EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"[DataCenter] No save data found."});
  EXPECT_EQ(c.coin, 0);
}

TEST_F(DataCenterTest, ASaveComesBackInTheNextSessionWithItsLogLines) {
  // Owned by the test and not by the world, so the same board survives the restart and can receive
  // the loaded values.
  auto board = std::make_unique<SaveTestBoard>();
  Center([&](SaveTestCenter& c) {
    c.coin = 250;
    c.volume = 0.25f;
    c.playerName = "Trâm";
    c.boards = {board.get()};
    board->speed_current_rate = 3;
  });
  Restart();  // the holder saves when it is destroyed

  EXPECT_TRUE(LocalStorage::Has(kMain));
  // Reset so that the 3 expected below can come only from the saved document.
  board->speed_current_rate = 0;
  int loaded = 0;
  SaveTestCenter& c = Center([&](SaveTestCenter& c) {
    // The document holds the boards' fields by index but not the list itself, so the board must be
    // back at index 0 before the load.
    c.boards = {board.get()};
    c.onLoaded.Subscribe([&] { ++loaded; });
  });
  EXPECT_EQ(c.coin, 250);
  EXPECT_EQ(c.volume, 0.25f);
  EXPECT_EQ(c.playerName, "Trâm");
  EXPECT_EQ(board->speed_current_rate, 3);
  EXPECT_EQ(c.loadedCalls, 1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(c.failedCalls, 0);
  EXPECT_TRUE(log.Has(LogLevel::Info,
                      R"([DataCenter-Load] root.coin = {"type":"int","str":"","integer":250,"flt":0.0,"boolean":false})"));
  EXPECT_TRUE(log.Has(LogLevel::Info, R"([DataCenter-Load] root.boards[0].speed_current_rate = {"type":"int","str":"","integer":3,"flt":0.0,"boolean":false})"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[DataCenter] Load success!"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(DataCenterTest, EachSaveKeepsThePreviousDocumentAsTheBackup) {
  SaveTestCenter& c = Center();
  c.coin = 1;
  // Each pause saves. The first writes coin 1; the second moves that document to the backup and
  // writes coin 2.
  world().SetApplicationPaused(true);
  c.coin = 2;
  world().SetApplicationPaused(true);
  world().SetApplicationPaused(false);  // coming back does not save
  EXPECT_EQ(Saves(), 2u);
  EXPECT_EQ(CoinIn(LocalStorage::GetString(kMain)), 2);
  EXPECT_EQ(CoinIn(LocalStorage::GetString(kBackup)), 1);
  EXPECT_TRUE(log.Has(LogLevel::Info,
                      R"([DataCenter-Save] root.coin = {"type":"int","str":"","integer":2,"flt":0.0,"boolean":false})"));
}

TEST_F(DataCenterTest, QuitSavesOnceAndTheDestructionAfterItDoesNot) {
  Center();
  world().Quit();
  EXPECT_EQ(Saves(), 1u);
  // Destroying a holder normally saves, as Restart relies on; after a quit it must not, so the
  // count stays at 1.
  world_.reset();
  EXPECT_EQ(Saves(), 1u);
}

TEST_F(DataCenterTest, SwitchedOffItNeitherLoadsNorSaves) {
  // A good save is waiting, so a coin of 0 afterwards means that the load did not run at all.
  LocalStorage::SetString(kMain, DocWithCoin(9));
  SaveTestCenter& c = Center([](SaveTestCenter& c) { c.enableSaveLoad = false; });
  EXPECT_EQ(c.coin, 0);
  EXPECT_EQ(c.loadedCalls + c.failedCalls, 0);
  // Removed so that any save made by the pause, the quit or the destruction below would show as
  // the key coming back.
  LocalStorage::Delete(kMain);
  world().SetApplicationPaused(true);
  world().Quit();
  world_.reset();
  EXPECT_FALSE(LocalStorage::Has(kMain));
  EXPECT_EQ(Saves(), 0u);
}

TEST_F(DataCenterTest, ABlankMainGivesWayToTheBackup) {
  // White space alone counts as empty and not as unreadable, which decides the wording of the
  // first warning.
  LocalStorage::SetString(kMain, " \n\t ");
  LocalStorage::SetString(kBackup, DocWithCoin(70));
  SaveTestCenter& c = Center();
  EXPECT_EQ(c.coin, 70);
  EXPECT_EQ(c.loadedCalls, 1);
  EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"[DataCenter] Main PlayerPrefs empty, trying backup...",
                                                                     "[DataCenter] Loaded from PlayerPrefs BACKUP!"}));
}

TEST_F(DataCenterTest, ACorruptMainGivesWayToTheBackupWhichTheNextSaveKeeps) {
  // The text breaks off inside the quoted value of the coin, so the document as a whole cannot be
  // parsed.
  const std::string corrupt = R"({"items": [{"key": "root.coin", "value": "{\"type\":\"int\",\"integ)";
  LocalStorage::SetString(kMain, corrupt);
  LocalStorage::SetString(kBackup, DocWithCoin(70));
  SaveTestCenter& c = Center();
  EXPECT_EQ(c.coin, 70);
  EXPECT_EQ(c.loadedCalls, 1);
  EXPECT_EQ(c.failedCalls, 0);
  ASSERT_EQ(log.Count(LogLevel::Error), 1u);
  // Searching from position 0 makes this a test of the beginning only, leaving the parser's own
  // message open.
  EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind("[DataCenter] Load parse FAILED: ", 0), 0u) << log.Texts(LogLevel::Error)[0];
  EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"[DataCenter] Main save unreadable, trying backup...",
                                                                     "[DataCenter] Loaded from PlayerPrefs BACKUP!"}));
  EXPECT_EQ(LocalStorage::GetString(kMain), corrupt);  // the load changes nothing stored

  // Rotating as usual would put the corrupt text over the good 70. The save replaces the main copy
  // and leaves the backup alone.
  c.coin = 71;
  world().SetApplicationPaused(true);
  EXPECT_EQ(CoinIn(LocalStorage::GetString(kMain)), 71);
  EXPECT_EQ(CoinIn(LocalStorage::GetString(kBackup)), 70);  // not the unreadable copy
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[DataCenter] Main save unreadable, keeping the previous backup."));
}

TEST_F(DataCenterTest, NoReadableCopyEndsInAFailedLoadWithTheDefaults) {
  // The first text is not JSON at all, while the second is valid JSON whose items are a number and
  // not a list. Each copy is reported, hence two errors.
  LocalStorage::SetString(kMain, "garbage");
  LocalStorage::SetString(kBackup, "{\"items\": 3}");
  SaveTestCenter& c = Center();
  EXPECT_EQ(c.failedCalls, 1);
  EXPECT_EQ(c.loadedCalls, 0);
  EXPECT_EQ(c.coin, 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  // Copies were found, though neither could be read, so this must not be reported as a first run.
  EXPECT_FALSE(log.Has("[DataCenter] No save data found."));
}

TEST_F(DataCenterTest, AValueThatCannotBeConvertedFailsTheLoadAndChangesNothing) {
  SerializableData d;
  // The good item stands before the bad one, so a load that assigned items one at a time would
  // leave coin at 5 when volume fails.
  d.items.push_back({"root.coin", SerializableData::Wrapper(engine::Value(5)).ToJson()});
  d.items.push_back({"root.volume", SerializableData::Wrapper(engine::Value("loud")).ToJson()});
  LocalStorage::SetString(kMain, d.ToJson());
  SaveTestCenter& c = Center();
  EXPECT_EQ(c.coin, 0);  // checked before anything is assigned
  EXPECT_EQ(c.volume, 1.0f);
  EXPECT_EQ(c.failedCalls, 1);
  EXPECT_EQ(c.loadedCalls, 0);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"[DataCenter] Load parse FAILED: The text 'loud' is not a valid Single."});
}

// A copy that parses but holds a value a marked field cannot take is no good copy: the load falls
// back to the backup, and the next save keeps that backup instead of rotating the bad copy into it.
TEST_F(DataCenterTest, AMainCopyThatCannotBeAppliedGivesWayToTheBackupWhichTheNextSavesKeep) {
  SerializableData d;
  // Here too the good value comes first: a partial load of the main copy would show as a volume of
  // 0.5.
  d.items.push_back({"root.volume", SerializableData::Wrapper(engine::Value(0.5f)).ToJson()});
  d.items.push_back({"root.coin", SerializableData::Wrapper(engine::Value("not a number")).ToJson()});
  const std::string unloadable = d.ToJson();
  // Both storage modes must keep the same rules, so the helpers below hide which one is in use and
  // only the log text differs.
  for (const bool fileMode : {false, true}) {
    SCOPED_TRACE(fileMode ? "file" : "key-value store");
    auto store = [&](bool backup, const std::string& text) {
      if (fileMode)
        files::WriteAtomic(SavePath(backup ? ".bak" : ""), text);
      else
        LocalStorage::SetString(backup ? kBackup : kMain, text);
    };
    auto stored = [&](bool backup) {
      return fileMode ? files::Read(SavePath(backup ? ".bak" : "")) : LocalStorage::GetString(backup ? kBackup : kMain);
    };
    store(false, unloadable);
    store(true, DocWithCoin(70));
    SaveTestCenter& c = Center([&](SaveTestCenter& c) { c.saveToJsonFile = fileMode; });
    EXPECT_EQ(c.coin, 70);
    EXPECT_EQ(c.volume, 1.0f);  // nothing of the main copy was applied
    EXPECT_EQ(c.loadedCalls, 1);
    EXPECT_EQ(c.failedCalls, 0);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"[DataCenter] Load parse FAILED: The text 'not a number' is not a valid Int32."});
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"[DataCenter] Main save unreadable, trying backup...",
                                        fileMode ? "[DataCenter] Loaded from BACKUP file!"
                                                 : "[DataCenter] Loaded from PlayerPrefs BACKUP!"}));

    c.coin = 71;
    world().SetApplicationPaused(true);
    EXPECT_EQ(CoinIn(stored(false)), 71);
    EXPECT_EQ(CoinIn(stored(true)), 70);  // the last good copy, not the one that could not be applied
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[DataCenter] Main save unreadable, keeping the previous backup."));
    // The main copy is good again after the last save, so the normal rotation resumes and 71
    // becomes the backup.
    c.coin = 72;
    world().SetApplicationPaused(true);
    EXPECT_EQ(CoinIn(stored(false)), 72);
    EXPECT_EQ(CoinIn(stored(true)), 71);
    // Ending the session saves once more, so the stored keys are deleted after it and not before.
    Restart();
    LocalStorage::DeleteAll();
  }
}

// An item this build does not know (a newer build's, say) is ignored whatever it holds, so such a save
// loads.
TEST_F(DataCenterTest, AnItemNoFieldReadsDoesNotStopTheLoad) {
  SerializableData d;
  // The value is cut short, yet the document around it is well formed, and no field asks for this
  // key.
  d.items.push_back({"root.fromANewerBuild", "{\"type\":\"vector\",\"xyz\":[1,2,3"});
  d.items.push_back({"root.coin", SerializableData::Wrapper(engine::Value(33)).ToJson()});
  LocalStorage::SetString(kMain, d.ToJson());
  SaveTestCenter& c = Center();
  EXPECT_EQ(c.coin, 33);
  EXPECT_EQ(c.loadedCalls, 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(DataCenterTest, FailuresOfWhatReactsToAGoodLoadAreLoggedAndTheLoadStandsGood) {
  LocalStorage::SetString(kMain, DocWithCoin(8));
  std::vector<std::string> heard;
  SaveTestCenter& c = Center([&](SaveTestCenter& c) {
    // The first listener of each event throws and the second one records, which shows that a
    // failure does not keep later listeners from being called.
    c.onStartLoad.Subscribe([] { throw std::runtime_error("start listener"); });
    c.onStartLoad.Subscribe([&] { heard.push_back("start"); });
    c.onLoadedHook = [] { throw std::runtime_error("hook"); };
    c.onLoaded.Subscribe([] { throw std::runtime_error("loaded listener"); });
    c.onLoaded.Subscribe([&] { heard.push_back("loaded"); });
  });
  EXPECT_EQ(c.coin, 8);
  EXPECT_EQ(c.loadedCalls, 1);
  EXPECT_EQ(c.failedCalls, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "loaded"}));
  // The list also fixes the order: the holder's own hook runs before the listeners of onLoaded,
  // and its failure does not stop them.
  EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"[DataCenter] onStartLoad listener FAILED: start listener",
                                                                   "[DataCenter] OnLoaded FAILED: hook",
                                                                   "[DataCenter] onLoaded listener FAILED: loaded listener"}));
}

TEST_F(DataCenterTest, FileModeWritesThroughATemporaryFileAndKeepsTheLastAsBackup) {
  // The mode is switched on before the first frame, so the load already looks for a file.
  SaveTestCenter& c = Center(FileMode);
  EXPECT_EQ(c.JsonFilePath(), SavePath());
  EXPECT_EQ(c.JsonTempPath(), SavePath(".tmp"));
  EXPECT_EQ(c.JsonBackupPath(), SavePath(".bak"));
  c.coin = 1;
  world().SetApplicationPaused(true);
  // The first save finds no earlier file to keep, so a backup appears only with the second.
  EXPECT_FALSE(files::Exists(SavePath(".bak")));
  c.coin = 2;
  world().SetApplicationPaused(true);
  EXPECT_EQ(CoinIn(files::Read(SavePath())), 2);
  EXPECT_EQ(CoinIn(files::Read(SavePath(".bak"))), 1);
  // The temporary file becomes the main one by a rename, so none may be left after a completed
  // save.
  EXPECT_FALSE(files::Exists(SavePath(".tmp")));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[DataCenter] Saved to: " + SavePath().string()));
  EXPECT_FALSE(LocalStorage::Has(kMain));

  Restart();
  SaveTestCenter& next = Center(FileMode);
  EXPECT_EQ(next.coin, 2);
  EXPECT_EQ(next.loadedCalls, 1);
}

TEST_F(DataCenterTest, FileModeCrashBetweenTheTemporaryFileAndTheRenameKeepsTheOldSave) {
  files::WriteAtomic(SavePath(), DocWithCoin(40));
  // The state a crash leaves when it comes after the new document is written but before the rename.
  files::WriteDurable(SavePath(".tmp"), DocWithCoin(41).substr(0, 30));
  // The load does not look at the cut-off temporary file, so the old main document with 40 coins
  // is still the one in force.
  SaveTestCenter& c = Center(FileMode);
  EXPECT_EQ(c.coin, 40);
  EXPECT_EQ(c.loadedCalls, 1);
  c.coin = 42;
  world().SetApplicationPaused(true);
  // The next save goes through the same temporary path, so it replaces the leftover and then
  // rotates 40 into the backup.
  EXPECT_EQ(CoinIn(files::Read(SavePath())), 42);
  EXPECT_EQ(CoinIn(files::Read(SavePath(".bak"))), 40);
  EXPECT_FALSE(files::Exists(SavePath(".tmp")));
}

TEST_F(DataCenterTest, FileModeFallsBackToTheBackupFile) {
  struct Case {
    // Null means that there is no main file at all.
    const char* main;
    std::vector<std::string> warnings;
  };
  // A blank and a broken main file each give a warning of their own before the backup is tried; an
  // absent one goes straight to the backup, so only one warning is expected.
  const Case cases[] = {
      {"  \n", {"[DataCenter] Main save file is empty, trying backup...", "[DataCenter] Loaded from BACKUP file!"}},
      {"{\"items\": [", {"[DataCenter] Main save unreadable, trying backup...", "[DataCenter] Loaded from BACKUP file!"}},
      {nullptr, {"[DataCenter] Loaded from BACKUP file!"}},
  };
  for (const Case& k : cases) {
    // The session that ended the previous pass saved a main file again, so the case without one
    // has to delete it.
    if (k.main)
      files::WriteAtomic(SavePath(), k.main);
    else
      files::Remove(SavePath());
    files::WriteAtomic(SavePath(".bak"), DocWithCoin(60));
    SaveTestCenter& c = Center(FileMode);
    EXPECT_EQ(c.coin, 60) << (k.main ? k.main : "(no main)");
    EXPECT_EQ(c.loadedCalls, 1);
    EXPECT_EQ(log.Texts(LogLevel::Warning), k.warnings);
    // There is no good main document to rotate at this point, so the backup must still hold 60
    // after the save.
    world().SetApplicationPaused(true);
    EXPECT_EQ(CoinIn(files::Read(SavePath(".bak"))), 60);
    Restart();
  }
}

TEST_F(DataCenterTest, FileModeWithOnlyABlankBackupFindsNoSave) {
  // An empty backup counts as no save, so the only warning is the one for a first run and not that
  // of a fallback.
  files::WriteAtomic(SavePath(".bak"), "");
  SaveTestCenter& c = Center(FileMode);
  EXPECT_EQ(c.failedCalls, 1);
  EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"[DataCenter] No save data found."});
}

TEST_F(DataCenterTest, ASaveThatCannotBeStoredIsLoggedAndTheGameGoesOn) {
  SaveTestCenter& c = Center([](SaveTestCenter& c) {
    c.saveToJsonFile = true;
    // The folder does not exist, so writing the document fails.
    c.jsonFileName = "missing-folder/game_save.json";
  });
  world().SetApplicationPaused(true);
  // Only the last error is examined, so the test does not depend on how many were logged before
  // it.
  ASSERT_GE(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(log.Texts(LogLevel::Error).back().rfind("[DataCenter] Save FAILED: ", 0), 0u) << log.Texts(LogLevel::Error).back();
  // The name is changed on the running holder, so this relies on the path being worked out again
  // for each save.
  c.jsonFileName = "game_save.json";
  world().SetApplicationPaused(true);  // the failed save left the holder able to save again
  EXPECT_TRUE(files::Exists(SavePath()));
}

}  // namespace
