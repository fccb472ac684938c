#pragma once
// A drop-down list: shows the selected option's text in its caption; a click opens the list of its
// options above everything else, a click on an option selects it (raising the value-changed event
// when the choice changed) and closes the list, and a click anywhere else only closes it.
//
// The open list is made of plain elements (an option is a toggle with a label), so it takes pointer
// input like any other user interface: under the dropdown "Dropdown List" with one "Item {i}: {text}"
// per option, and a full-screen "Blocker" under the root canvas that catches clicks beside the list.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/wired_event.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

struct DropdownOption : Record {
  SKATE_TYPE(DropdownOption, Record)
  std::string text;
  Ref<Sprite> image;

  DropdownOption() = default;
  explicit DropdownOption(std::string t) : text(std::move(t)) {}
  static void Bind(TypeBuilder<DropdownOption>& t);
};

class Dropdown final : public Selectable, public IPointerClickHandler {
  SKATE_TYPE(Dropdown, Selectable)

 public:
  WiredEvent<int> onValueChanged;

  const std::vector<DropdownOption>& options() const { return options_; }
  void ClearOptions();  // also resets the value to 0
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<DropdownOption>& options);
  // The selected option's index. Setting it clamps to the options and raises the event on a change;
  // with no options it is ignored.
  int value() const { return value_; }
  void setValue(int index) { Set(index, true); }
  void SetValueWithoutNotify(int index) { Set(index, false); }
  // The caption shows the selected option's text (empty when none).
  void RefreshShownValue();
  Text* captionText() const { return captionText_.get(); }
  void setCaptionText(Text* t);
  // Height of one option row of the open list; 0 takes the dropdown's own height.
  float itemHeight() const { return itemHeight_; }
  void setItemHeight(float h) { itemHeight_ = h; }

  void Show();
  void Hide();
  bool IsExpanded() const { return list_ != nullptr; }
  SceneObject* listObject() const { return list_.get(); }

  void OnPointerClick(PointerEventData& data) override;

  static void Bind(TypeBuilder<Dropdown>& t);

 protected:
  void OnDisable() override { Hide(); }

 private:
  void Set(int index, bool notify);
  void SelectItem(int index);

  std::vector<DropdownOption> options_;
  int value_ = 0;
  Ref<Text> captionText_;
  float itemHeight_ = 0;
  Ref<SceneObject> list_;
  Ref<SceneObject> blocker_;
};

}  // namespace engine
