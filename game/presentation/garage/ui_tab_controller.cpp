/*
 * Keeps three tabs exclusive through a table of member pointers, where tab n sits at index n - 1.
 * Button taps and outside calls go through SwitchTab, which stores currentTab, restyles the tabs
 * and raises the chosen one's event on the way. OnEnable uses the stored number to raise that
 * event again from a routine, and _pendingTabEvent keeps a second routine from waiting beside the
 * first.
 */
#include "game/presentation/garage/ui_tab_controller.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/text.h"

namespace skate {

using Self = ui_tab_controller;

// The rows follow the field order of Tab. The selected and deselected icons have the same type, so
// swapping them would compile and show the wrong icon.
const Self::Tab Self::kTabs[3] = {
    {&Self::btn_tab1, &Self::tab1_content, &Self::icon_tab1, &Self::spr_icon_tab1_selected,
     &Self::spr_icon_tab1_deselected, &Self::onTab1Selected},
    {&Self::btn_tab2, &Self::tab2_content, &Self::icon_tab2, &Self::spr_icon_tab2_selected,
     &Self::spr_icon_tab2_deselected, &Self::onTab2Selected},
    {&Self::btn_tab3, &Self::tab3_content, &Self::icon_tab3, &Self::spr_icon_tab3_selected,
     &Self::spr_icon_tab3_deselected, &Self::onTab3Selected},
};

void ui_tab_controller::OnStart() {
  for (int n = 1; n <= 3; ++n) {
    engine::Button* button = (this->*kTabs[n - 1].button).get();
    if (!button) continue;
    // n is captured by value, so each listener keeps its own tab number after the loop ends, and
    // it is part of the key, so the three listeners of this one owner have different keys. A tap
    // is unforced: tapping the current tab does nothing.
    button->onClick.AddListener(engine::Delegate<void()>::WithKey([this, n] { SwitchTab(n, false); },
                                                                  engine::DelegateKey::Tagged(this, n), this));
  }
}

void ui_tab_controller::OnEnable() {
  engine::Log::Info("UpdateEvent_" + std::to_string(currentTab), this);
  // Two enables before the next frame would otherwise leave two routines waiting, and the tab's
  // event would be raised twice.
  if (_pendingTabEvent) StopRoutine(_pendingTabEvent);
  _pendingTabEvent = StartRoutine(RaiseCurrentTabNextFrame());
}

engine::Routine ui_tab_controller::RaiseCurrentTabNextFrame() {
  co_await engine::NextFrame();
  // currentTab is read after the wait, so a switch made meanwhile counts: enabled at 0 and
  // switched to 2 in the same frame, this raises onTab2Selected, in addition to the raise made by
  // SwitchTab itself.
  if (const engine::Callback<>* selected = EventOf(currentTab)) selected->Raise();
  // Emptied so that the next OnEnable does not stop a routine that has already run to its end.
  _pendingTabEvent = {};
}

const engine::Callback<>* ui_tab_controller::EventOf(int index) const {
  // Covers 0, the state before the first switch, and keeps index - 1 inside the table; the waiting
  // routine then raises nothing.
  if (index < 1 || index > 3) return nullptr;
  return &(this->*kTabs[index - 1].selected);
}

void ui_tab_controller::SwitchTab(int index, bool forceUpdate) {
  if (!forceUpdate && index == currentTab) return;
  // Stored before any event is raised, so a handler that asks GetCurrentTab gets the new tab.
  currentTab = index;
  for (int n = 1; n <= 3; ++n) {
    const Tab& tab = kTabs[n - 1];
    // For index 2 the order is: tab 1 deselected, tab 2 selected, onTab2Selected raised, tab 3
    // deselected. A handler of that event can therefore still find tab 3's content active.
    Restyle(tab, n == index);
    // Raised right after its own tab is styled, before the tabs after it are.
    if (n == index && (this->*tab.selected).HasSubscribers()) (this->*tab.selected).Raise();
  }
}

void ui_tab_controller::Restyle(const Tab& tab, bool selected) {
  if (engine::Button* button = (this->*tab.button).get()) {
    // The background is an Image on the button's own object, while the label is searched for among
    // its children; either may be missing without stopping the rest.
    if (auto* background = button->GetComponent<engine::Image>())
      background->setSprite((selected ? spr_selected_bg : spr_deselected_bg).get());
    if (auto* label = button->sceneObject().GetComponentInChildren<engine::Text>())
      label->setColor(selected ? selected_text_color : deselected_text_color);
  }
  if (engine::Image* icon = (this->*tab.icon).get()) {
    // An unset sprite leaves the icon as it was, whereas the button background above is assigned
    // even when its sprite is null.
    if (engine::Sprite* sprite = (this->*(selected ? tab.selectedIcon : tab.deselectedIcon)).get())
      icon->setSprite(sprite);
  }
  // Runs apart from the button and icon checks, so a tab without them still shows and hides its
  // content.
  if (engine::SceneObject* content = (this->*tab.content).get()) content->SetActive(selected);
}

void ui_tab_controller::Bind(engine::TypeBuilder<ui_tab_controller>& t) {
  t.Field("btn_tab1", &Self::btn_tab1);
  t.Field("tab1_content", &Self::tab1_content);
  t.Field("icon_tab1", &Self::icon_tab1);
  t.Field("spr_icon_tab1_selected", &Self::spr_icon_tab1_selected);
  t.Field("spr_icon_tab1_deselected", &Self::spr_icon_tab1_deselected);
  t.Field("btn_tab2", &Self::btn_tab2);
  t.Field("tab2_content", &Self::tab2_content);
  t.Field("icon_tab2", &Self::icon_tab2);
  t.Field("spr_icon_tab2_selected", &Self::spr_icon_tab2_selected);
  t.Field("spr_icon_tab2_deselected", &Self::spr_icon_tab2_deselected);
  t.Field("btn_tab3", &Self::btn_tab3);
  t.Field("tab3_content", &Self::tab3_content);
  t.Field("icon_tab3", &Self::icon_tab3);
  t.Field("spr_icon_tab3_selected", &Self::spr_icon_tab3_selected);
  t.Field("spr_icon_tab3_deselected", &Self::spr_icon_tab3_deselected);
  t.Field("spr_selected_bg", &Self::spr_selected_bg);
  t.Field("spr_deselected_bg", &Self::spr_deselected_bg);
  t.Field("selected_text_color", &Self::selected_text_color);
  t.Field("deselected_text_color", &Self::deselected_text_color);
  t.Event("onTab1Selected", &Self::onTab1Selected);
  t.Event("onTab2Selected", &Self::onTab2Selected);
  t.Event("onTab3Selected", &Self::onTab3Selected);
  t.Field("currentTab", &Self::currentTab);
  t.Method("SwitchTab", &Self::SwitchTab, {"index", "forceUpdate"});
  t.Method("GetCurrentTab", &Self::GetCurrentTab);
}

SKATE_REGISTER_TYPE(ui_tab_controller)

}  // namespace skate
