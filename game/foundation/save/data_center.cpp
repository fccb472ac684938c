/*
 * Moves one JSON document between this component's fields and a store that keeps a main copy and a
 * backup. Loading reads the main text, parses and checks it, falls back to the backup if needed,
 * and only then assigns values and tells the subclass hook and the listeners. Saving builds the
 * whole document first, lets the old main copy become the backup if it passes the same check that
 * loading uses, and then puts the new text in its place. Both directions share the last text known
 * to be readable, so a save can recognise the old copy without parsing it again.
 */
#include "game/foundation/save/data_center.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/reflect/json_limits.h"
#include "engine/reflect/text_scan.h"
#include "engine/reflect/type_builder.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_storage.h"
#include "engine/storage/local_storage.h"

namespace skate {
namespace {

using engine::Log;

bool IsBlank(const std::string& text) { return engine::TrimSpace(text).empty(); }

// "key = value" for the item lines, each part cut short should a stored text be very long.
std::string ItemLine(const SerializableData::SaveItem& item) {
  return engine::TextExcerpt(item.key, 200) + " = " + engine::TextExcerpt(item.value, 400);
}

std::filesystem::path WithSuffix(std::filesystem::path p, const char* suffix) {
  p += suffix;
  return p;
}

// Clears the saving flag on every way out of a save.
struct SavingFlag {
  bool& flag;
  explicit SavingFlag(bool& f) : flag(f) { flag = true; }
  ~SavingFlag() { flag = false; }
};

}  // namespace

std::filesystem::path DataCenter::JsonFilePath() const { return engine::DataFolder::Path() / jsonFileName; }
std::filesystem::path DataCenter::JsonTempPath() const { return WithSuffix(JsonFilePath(), ".tmp"); }
std::filesystem::path DataCenter::JsonBackupPath() const { return WithSuffix(JsonFilePath(), ".bak"); }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void DataCenter::OnStart() {
  // The switch is tested in these callbacks and not in Load or Save, so a direct call works even
  // when it is off.
  if (enableSaveLoad) Load();
}

void DataCenter::OnApplicationPause(bool paused) {
  if (enableSaveLoad && paused) Save();
}

void DataCenter::OnApplicationQuit() {
  _isQuitting = true;
  if (enableSaveLoad) Save();
}

void DataCenter::OnDestroy() {
  // After a quit the quit's own save stands; a second one here would only rotate the backup again.
  if (!_isQuitting && !_isSaving && enableSaveLoad) Save();
}

// ---------------------------------------------------------------------------------------------
// Load

void DataCenter::Load() {
  onStartLoad.RaiseEach(
      [](const std::exception& e) { Log::Error(fmt::format("[DataCenter] onStartLoad listener FAILED: {}", e.what())); });

  // The flag found records that some text was there, data that it was good. A blank main and a
  // good backup set both; two damaged copies give found without data, and Parse has by then logged
  // why.
  std::optional<SerializableData> data;
  bool found = false;
  try {
    std::optional<std::string> text = saveToJsonFile ? LoadFromFile(Copy::Main) : LoadFromPlayerPrefs(Copy::Main);
    if (text) {
      found = true;
      data = Parse(*text);
      if (!data) Log::Warning("[DataCenter] Main save unreadable, trying backup...");
    }
    if (!data) {
      text = saveToJsonFile ? LoadFromFile(Copy::Backup) : LoadFromPlayerPrefs(Copy::Backup);
      if (text) {
        found = true;
        data = Parse(*text);
      }
    }
  } catch (const std::exception& e) {
    // The store itself failed (a database that cannot be opened or read).
    Log::Error(fmt::format("[DataCenter] Load parse FAILED: {}", e.what()));
    OnLoadFailed();
    return;
  }

  if (!found) {
    Log::Warning("[DataCenter] No save data found.");
    OnLoadFailed();
    return;
  }
  if (!data) {
    OnLoadFailed();
    return;
  }
  try {
    // Checked by Parse, so only a field's own setter can still fail here.
    data->ApplyToDataCenter(*this, "root");
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[DataCenter] Load parse FAILED: {}", e.what()));
    OnLoadFailed();
    return;
  }
  Finish(*data);
}

std::optional<SerializableData> DataCenter::Parse(const std::string& text) {
  try {
    // lastGoodText_ changes only after the check has passed. If the main copy is damaged and the
    // backup is good, it holds the backup's text, so the next save finds the main copy different,
    // tests it, and leaves the backup alone.
    SerializableData data = ReadGoodCopy(text);
    lastGoodText_ = text;
    return data;
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[DataCenter] Load parse FAILED: {}", e.what()));
    return std::nullopt;
  }
}

// Throws in two stages: FromJson for text that is not a document, CheckApplicable for values that
// do not fit the marked fields. Nothing is assigned, so saves can use it as a test too.
SerializableData DataCenter::ReadGoodCopy(const std::string& text) {
  SerializableData data = SerializableData::FromJson(text);
  data.CheckApplicable(*this, "root");
  return data;
}

void DataCenter::Finish(const SerializableData& data) {
  for (const auto& item : data.items) Log::Info("[DataCenter-Load] " + ItemLine(item));
  Log::Info("[DataCenter] Load success!");
  // The load itself has succeeded: a failure of what reacts to it is reported as such, not as a
  // failed load, and the listeners still hear of it.
  try {
    OnLoaded();
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[DataCenter] OnLoaded FAILED: {}", e.what()));
  }
  onLoaded.RaiseEach(
      [](const std::exception& e) { Log::Error(fmt::format("[DataCenter] onLoaded listener FAILED: {}", e.what())); });
}

// Errors from the store are not caught here: both copies live in the same store, so an error
// passes to Load, which ends the whole load.
std::optional<std::string> DataCenter::LoadFromPlayerPrefs(Copy copy) {
  const char* key = copy == Copy::Main ? SAVE_KEY : SAVE_KEY_BACKUP;
  if (!engine::LocalStorage::Has(key)) return std::nullopt;  // a missing main goes to the backup quietly
  std::string text = engine::LocalStorage::GetString(key);
  if (IsBlank(text)) {
    if (copy == Copy::Main) Log::Warning("[DataCenter] Main PlayerPrefs empty, trying backup...");
    return std::nullopt;
  }
  if (copy == Copy::Backup) Log::Warning("[DataCenter] Loaded from PlayerPrefs BACKUP!");
  return text;
}

std::optional<std::string> DataCenter::LoadFromFile(Copy copy) {
  std::filesystem::path file = copy == Copy::Main ? JsonFilePath() : JsonBackupPath();
  if (!engine::files::Exists(file)) return std::nullopt;
  // Caught for each file on its own, so a main file that cannot be read still lets Load try the
  // backup.
  try {
    std::string text = engine::files::Read(file);
    if (IsBlank(text)) {
      if (copy == Copy::Main) Log::Warning("[DataCenter] Main save file is empty, trying backup...");
      return std::nullopt;
    }
    if (copy == Copy::Backup) Log::Warning("[DataCenter] Loaded from BACKUP file!");
    return text;
  } catch (const std::exception& e) {
    if (copy == Copy::Main)
      Log::Warning(std::string("[DataCenter] Main save read error: ") + e.what() + ", trying backup...");
    else
      Log::Error(std::string("[DataCenter] Backup read error: ") + e.what());
    return std::nullopt;
  }
}

// ---------------------------------------------------------------------------------------------
// Save

void DataCenter::Save() {
  if (_isSaving) return;
  SavingFlag saving(_isSaving);
  try {
    // The full text is built before the store is touched, so a failure while collecting values
    // leaves both copies as they were.
    SerializableData data(*this);
    std::string json = data.ToJson(true);
    if (saveToJsonFile)
      SaveToFile(json);
    else
      SaveToPlayerPrefs(json);
    // Reached only when the write did not throw; the next save then recognises the stored main
    // copy by plain comparison.
    lastGoodText_ = std::move(json);
    for (const auto& item : data.items) Log::Info("[DataCenter-Save] " + ItemLine(item));
  } catch (const std::exception& e) {
    Log::Error(fmt::format("[DataCenter] Save FAILED: {}", e.what()));
  }
}

bool DataCenter::IsGoodCopy(const std::string& text) {
  // An empty lastGoodText_ means nothing has been loaded or saved yet, so it must not match an
  // empty stored text; that goes through the parse instead.
  if (!lastGoodText_.empty() && text == lastGoodText_) return true;
  try {
    ReadGoodCopy(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void DataCenter::SaveToPlayerPrefs(const std::string& json) {
  // With A as main, Z as backup and B as the new text, this leaves B as main and A as backup. If A
  // fails the check, Z stays as the backup.
  if (engine::LocalStorage::Has(SAVE_KEY)) {
    std::string current = engine::LocalStorage::GetString(SAVE_KEY);
    if (IsGoodCopy(current))
      engine::LocalStorage::SetString(SAVE_KEY_BACKUP, current);
    else
      Log::Warning("[DataCenter] Main save unreadable, keeping the previous backup.");
  }
  engine::LocalStorage::SetString(SAVE_KEY, json);
  engine::LocalStorage::Flush();
  Log::Info("[DataCenter] Saved to PlayerPrefs");
}

void DataCenter::SaveToFile(const std::string& json) {
  std::filesystem::path file = JsonFilePath();
  engine::DataFolder::Ensure();
  // The new document is complete on disk before anything else changes: a crash from here on leaves
  // the old main file in place.
  engine::files::WriteDurable(JsonTempPath(), json);
  if (engine::files::Exists(file)) {
    std::optional<std::string> current;
    try {
      current = engine::files::Read(file);
    } catch (const std::exception&) {
      // An unreadable main file is no backup.
    }
    // The backup goes through its own temporary file, game_save.json.bak.tmp by default, because
    // game_save.json.tmp already holds the new document waiting to be moved.
    if (current && IsGoodCopy(*current))
      engine::files::WriteAtomic(JsonBackupPath(), *current, WithSuffix(JsonBackupPath(), ".tmp"));
    else
      Log::Warning("[DataCenter] Main save unreadable, keeping the previous backup.");
  }
  engine::files::Replace(JsonTempPath(), file);
  Log::Info("[DataCenter] Saved to: " + file.string());
}

// ---------------------------------------------------------------------------------------------

void DataCenter::Bind(engine::TypeBuilder<DataCenter>& t) {
  // No field here is marked with Saved(), so these settings do not go into the document
  // themselves.
  t.Field("enableSaveLoad", &DataCenter::enableSaveLoad);
  t.Field("saveToJsonFile", &DataCenter::saveToJsonFile);
  t.Field("jsonFileName", &DataCenter::jsonFileName);
  t.Event("onStartLoad", &DataCenter::onStartLoad);
  t.Event("onLoaded", &DataCenter::onLoaded);
  t.Field("_isQuitting", &DataCenter::_isQuitting).Private();
  t.Field("_isSaving", &DataCenter::_isSaving).Private();
  t.Method("Load", &DataCenter::Load);
  t.Method("Save", &DataCenter::Save);
}

SKATE_REGISTER_TYPE(DataCenter)

}  // namespace skate
