#pragma once
// The base component of the object that owns the saved game. At its first frame it loads the
// document (serializable_data.h) and writes the stored values into its own marked fields and into the
// data assets and lists it reaches; when the application goes to the background, quits, or the
// component is destroyed, it writes the document back. Nothing calls Save directly.
//
// Storage: the local key-value store ("GameSave", with the previous document under
// "GameSave_Backup"), or in file mode a file in the data folder ("game_save.json", written through
// "game_save.json.tmp", the previous one kept as "game_save.json.bak").
//
// A copy is good when it parses and every stored value a marked field reads converts to that field's
// type. A main copy that is missing, blank or not good gives way to the backup, and the load checks
// all of it before it assigns anything; a save never turns a main copy that is not good into the
// backup, so the last good document survives until a good one replaces it.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "game/foundation/save/serializable_data.h"

namespace skate {

class DataCenter : public engine::Behaviour {
  SKATE_TYPE(DataCenter, engine::Behaviour)

 public:
  bool enableSaveLoad = true;  // no load at the first frame and no save on pause, quit or destroy while off
  bool saveToJsonFile = false;  // off: the key-value store; on: a file in the data folder
  std::string jsonFileName = "game_save.json";

  engine::Callback<> onStartLoad;  // at the start of every load
  engine::Callback<> onLoaded;     // after a load that found and applied a saved game

  void Load();
  void Save();

  // File mode's paths: the data folder joined with jsonFileName, and its temporary and backup copies.
  std::filesystem::path JsonFilePath() const;
  std::filesystem::path JsonTempPath() const;
  std::filesystem::path JsonBackupPath() const;

  static void Bind(engine::TypeBuilder<DataCenter>& t);

 protected:
  // Each load ends in exactly one of these. Empty here; the game's data center pushes its state.
  virtual void OnLoadFailed() {}
  virtual void OnLoaded() {}

  void OnStart() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  static constexpr const char* SAVE_KEY = "GameSave";
  static constexpr const char* SAVE_KEY_BACKUP = "GameSave_Backup";

  enum class Copy { Main, Backup };
  // The text of one stored copy; none when it is missing or blank (or, for a file, cannot be read).
  std::optional<std::string> LoadFromPlayerPrefs(Copy copy);
  std::optional<std::string> LoadFromFile(Copy copy);
  // The document of a good copy, or none (logged as a failed parse).
  std::optional<SerializableData> Parse(const std::string& text);
  // The document of a good copy; throws what makes it not good.
  SerializableData ReadGoodCopy(const std::string& text);
  void Finish(const SerializableData& data);
  void SaveToPlayerPrefs(const std::string& json);
  void SaveToFile(const std::string& json);
  // Whether a stored copy may become the backup: only a good one.
  bool IsGoodCopy(const std::string& text);

  bool _isQuitting = false;
  bool _isSaving = false;
  std::string lastGoodText_;  // the document last loaded or saved, known to be readable
};

}  // namespace skate
