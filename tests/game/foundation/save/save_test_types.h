#pragma once
// Registered types that the saved-game tests walk: a data asset with saved fields, records held in
// lists, a base class with fields of each visibility, and a root that reaches all of them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/reflect/type_builder.h"

namespace skate::save_test {

class SaveTestBoard : public engine::DataAsset {
  SKATE_TYPE(SaveTestBoard, engine::DataAsset)
 public:
  bool isUnlocked = false;     // saved
  int speed_current_rate = 0;  // saved
  int price = 0;
  static void Bind(engine::TypeBuilder<SaveTestBoard>& t);
};

struct SaveTestRow : engine::Record {
  SKATE_TYPE(SaveTestRow, engine::Record)
 public:
  int stars = 0;      // saved
  std::string label;  // saved
  static void Bind(engine::TypeBuilder<SaveTestRow>& t);
};

class SaveTestBase : public engine::DataAsset {
  SKATE_TYPE(SaveTestBase, engine::DataAsset)
 public:
  int basePublic = 0;  // saved
 protected:
  int baseProtected = 0;  // saved
 private:
  int basePrivate = 0;  // saved, but a base's private field is not walked
 public:
  int& protectedField() { return baseProtected; }
  int& privateField() { return basePrivate; }
  static void Bind(engine::TypeBuilder<SaveTestBase>& t);
};

class SaveTestRoot : public SaveTestBase {
  SKATE_TYPE(SaveTestRoot, SaveTestBase)
 public:
  int coin = 0;             // saved
  float volume = 0.0f;      // saved
  std::string playerName;   // saved
  bool music = false;       // saved
  int notSaved = 0;
  engine::Ref<SaveTestBoard> current_board;
  std::vector<engine::Ref<SaveTestBoard>> boards;  // saved: the list itself has no item
  std::vector<SaveTestRow> rows;                   // records held by value
  std::vector<std::shared_ptr<SaveTestRow>> sharedRows;
  std::vector<int> numbers;  // saved: plain values in a list have no saved fields
  int64_t bigNumber = 0;     // saved, but not a type the document holds
  engine::Vec3 spot{0.0f};   // saved, but not a type the document holds
  engine::Ref<engine::Template> skin;  // saved, but not a type the document holds
  static void Bind(engine::TypeBuilder<SaveTestRoot>& t);
};

}  // namespace skate::save_test
