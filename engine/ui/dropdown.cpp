/*
 * Keeps a list of options with one selected index, and builds the open list from scratch each time
 * it is shown. Show creates two separate objects, a blocker under the root canvas and the list
 * under the dropdown; clicks on them lead back to Hide directly or through SelectItem. The
 * references to these two objects are the whole open state, so Hide must drop both. Rows are made
 * from the options at the time of opening, and options added later appear at the next Show.
 */
#include "engine/ui/dropdown.h"

#include <fmt/format.h>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {
constexpr int kListSortingOrder = 30000;  // the open list draws over every ordinary canvas
constexpr float kDefaultItemHeight = 40;  // pixels, for a dropdown without a height of its own

// A child stretched over its parent's whole rectangle.
RectTransform& Stretch(SceneObject& o) {
  // Anchors on the parent's opposite corners with a zero size delta make the child exactly the
  // parent's size, and it follows when the parent resizes.
  RectTransform& rt = RectTransform::Of(o);
  rt.setAnchors(Vec2(0.0f), Vec2(1.0f));
  rt.setSizeDelta(Vec2(0.0f));
  rt.setAnchoredPosition(Vec2(0.0f));
  return rt;
}

void OnTop(SceneObject& o, int order) {
  Canvas* c = o.AddComponent<Canvas>();
  c->setOverrideSorting(true);
  c->setSortingOrder(order);
}
}  // namespace

void DropdownOption::Bind(TypeBuilder<DropdownOption>& t) {
  t.Field("text", &DropdownOption::text);
  t.Field("image", &DropdownOption::image);
}

void Dropdown::ClearOptions() {
  options_.clear();
  // Set directly rather than through setValue, so clearing raises no value-changed event.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.emplace_back(t);
  // With the value still 0, the first options added to an empty dropdown make it valid, so the
  // caption must be brought up to date.
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::Set(int index, bool notify) {
  if (options_.empty()) return;
  // With three options an index of 7 becomes 2 and -1 becomes 0; the empty case has to return
  // first, as the upper bound would be -1.
  int next = math::Clamp(index, 0, static_cast<int>(options_.size()) - 1);
  if (next == value_) return;
  value_ = next;
  // The caption is updated before the event, so listeners already see the new choice shown.
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText_.get();
  if (!caption) return;
  // The index can point at nothing, as 0 does while there are no options; the caption is then
  // emptied.
  bool valid = value_ >= 0 && value_ < static_cast<int>(options_.size());
  caption->setText(valid ? options_[static_cast<size_t>(value_)].text : std::string());
}

void Dropdown::setCaptionText(Text* t) {
  captionText_ = t;
  RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  Show();
}

void Dropdown::Show() {
  // The expanded check keeps a second click from building another list over the first.
  if (!isActiveAndEnabled() || !IsInteractable() || IsExpanded()) return;
  Canvas* canvas = Canvas::Of(sceneObject());
  if (!canvas) {
    Log::Warning("Dropdown " + name() + " needs a canvas above it to show its list", this);
    return;
  }
  World& w = world();
  float rowHeight = itemHeight_ > 0 ? itemHeight_ : rectTransform().size().y;
  if (rowHeight <= 0) rowHeight = kDefaultItemHeight;

  // Parented to the root canvas, not the nearest one, so that stretching covers the whole screen
  // even when the dropdown sits in a small nested canvas.
  SceneObject& blocker = w.CreateObject("Blocker", &canvas->rootCanvas()->sceneObject());
  Stretch(blocker);
  // One below the list: rows win the taps that land on them, and the blocker takes those beside
  // them.
  OnTop(blocker, kListSortingOrder - 1);
  // Invisible, but a graphic is a raycast target by default, which is what lets the blocker catch
  // clicks.
  blocker.AddComponent<Image>()->setColor(Color::Clear());
  blocker.AddComponent<Button>()->onClick.AddListener(this, &Dropdown::Hide);
  blocker_ = &blocker;

  // Hangs below the dropdown, as wide as it.
  SceneObject& list = w.CreateObject("Dropdown List", &sceneObject());
  RectTransform& listRect = RectTransform::Of(list);
  // Both anchors lie on the dropdown's bottom edge and the pivot on the list's top edge, so the
  // list grows downward: three rows of 40 make it 120 high.
  listRect.setAnchors(Vec2(0.0f), Vec2(1.0f, 0.0f));
  listRect.setPivot(Vec2(0.5f, 1.0f));
  listRect.setSizeDelta(Vec2(0.0f, rowHeight * static_cast<float>(options_.size())));
  listRect.setAnchoredPosition(Vec2(0.0f));
  OnTop(list, kListSortingOrder);
  list.AddComponent<Image>();
  list_ = &list;

  for (size_t i = 0; i < options_.size(); ++i) {
    int index = static_cast<int>(i);
    SceneObject& item = w.CreateObject(fmt::format("Item {}: {}", i, options_[i].text), &list);
    RectTransform& r = RectTransform::Of(item);
    r.setAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
    r.setPivot(Vec2(0.5f, 1.0f));
    r.setSizeDelta(Vec2(0.0f, rowHeight));
    // Rows are offset from the list's top edge: with a height of 40, row 2 sits at -80.
    r.setAnchoredPosition(Vec2(0.0f, -rowHeight * static_cast<float>(i)));
    item.AddComponent<Image>();
    Toggle* toggle = item.AddComponent<Toggle>();
    // Marks the current choice before the listener is attached and without notifying; otherwise
    // building the list could itself select an option and close it.
    toggle->SetIsOnWithoutNotify(index == value_);
    // The toggle's new state is ignored: tapping the selected row switches it off, yet must still
    // close the list.
    toggle->onValueChanged.AddListener([this, index](bool) { SelectItem(index); });
    SceneObject& label = w.CreateObject("Item Label", &item);
    Stretch(label);
    Text* text = label.AddComponent<Text>();
    text->setText(options_[i].text);
    // Lets the tap reach the row's own image instead of stopping at the label.
    text->setRaycastTarget(false);
  }
}

void Dropdown::SelectItem(int index) {
  setValue(index);
  Hide();
}

void Dropdown::Hide() {
  // Destroyed at the end of the frame when inside one: the click that closes it is still running.
  if (SceneObject* list = list_.get()) world().Destroy(list);
  if (SceneObject* blocker = blocker_.get()) world().Destroy(blocker);
  // Dropped at once even if destruction waits for the end of the frame, so IsExpanded is false
  // straight away and a repeated Hide does nothing.
  list_.reset();
  blocker_.reset();
}

void Dropdown::Bind(TypeBuilder<Dropdown>& t) {
  t.Field("captionText", &Dropdown::captionText_);
  t.Field("options", &Dropdown::options_);
  t.Field("value", &Dropdown::value_);
  t.Field("itemHeight", &Dropdown::itemHeight_);
  t.Field("onValueChanged", &Dropdown::onValueChanged);
  t.Method("setValue", &Dropdown::setValue, {"index"});
  t.Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify, {"index"});
  t.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
  t.Method("ClearOptions", &Dropdown::ClearOptions);
  t.Method("Show", &Dropdown::Show);
  t.Method("Hide", &Dropdown::Hide);
}

SKATE_REGISTER_TYPE(DropdownOption)
SKATE_REGISTER_TYPE(Dropdown)

}  // namespace engine
