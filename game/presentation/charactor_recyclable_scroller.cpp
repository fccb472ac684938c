/*
 * Feeds a recycling list widget with character rows. A record arrives as the answer to the request
 * event or as a push; both ways end in the UpdateStats without parameters, which takes over the
 * record's rows and index and reloads the widget. The widget gets its count and its filled cells
 * back through GetItemCount and SetCell. The data source is set at creation because a reload has
 * nothing to draw from without it.
 */
#include "game/presentation/charactor_recyclable_scroller.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

using engine::Log;

void CharactorRecyclableScroller::OnCreate() {
  if (engine::RecyclingScrollList* list = _recyclableScrollRect.get())
    list->setDataSource(this);
  else
    Log::Error("CharactorRecyclableScroller '" + name() + "' has no list widget: the character list stays empty.",
               this);
}

void CharactorRecyclableScroller::OnEnable() { Reload(); }

void CharactorRecyclableScroller::OnStart() { RequestUpdateStats(); }

void CharactorRecyclableScroller::Reload() {
  if (engine::RecyclingScrollList* list = _recyclableScrollRect.get()) list->ReloadData();
}

void CharactorRecyclableScroller::RequestUpdateStats() {
  // The listener gets this component and the name of the field to fill. Its answer has to be in
  // _data when Invoke returns, because the next call shows whatever is there; with no answer, the
  // earlier record is shown again.
  onRequestUpdateCharactorsList.Invoke(this, "_data");
  UpdateStats();
}

void CharactorRecyclableScroller::UpdateStats() {
  if (!_data) {
    // An answer or push may hand over no record (none is built before the first rows are).
    Log::Warning("CharactorRecyclableScroller '" + name() + "' has no character list record to show.", this);
    // Leaves the rows, the index and the widget as the last usable record set them.
    return;
  }
  // The rows are the record's own list, so a refill in place changes them without a call here. The
  // cells hold copies, though, and show the change only after a reload.
  _contactList = _data->charactors;
  // Set before the reload, because cells configured from then on are handed this scroller to
  // settle their check mark.
  current = _data->current;
  Reload();
}

void CharactorRecyclableScroller::UpdateStats(std::shared_ptr<Data> _newData, bool isInit) {
  (void)isInit;
  Log::Info("UpdateStats_new!!!!!!!!!!", this);
  // A null record is stored too; the call below then warns and keeps the old rows on show.
  _data = std::move(_newData);
  UpdateStats();
}

int CharactorRecyclableScroller::GetItemCount() { return static_cast<int>(_contactList.size()); }

void CharactorRecyclableScroller::SetCell(engine::SceneObject& cell, int index) {
  auto* row = cell.GetComponent<charactor_cell>();
  // An object without a charactor_cell, or an index outside the list such as 4 with four rows, is
  // left unchanged.
  if (!row || index < 0 || static_cast<size_t>(index) >= _contactList.size()) return;
  row->ConfigureCell(_contactList[static_cast<size_t>(index)], index, this);
}

void CharactorRecyclableScroller::Data::Bind(engine::TypeBuilder<Data>& t) {
  t.Field("current", &Data::current);
  t.Field("charactors", &Data::charactors);
}

void CharactorRecyclableScroller::Bind(engine::TypeBuilder<CharactorRecyclableScroller>& t) {
  t.Field("_recyclableScrollRect", &CharactorRecyclableScroller::_recyclableScrollRect).Private().Serialized();
  t.Field("_data", &CharactorRecyclableScroller::_data);
  t.Field("_contactList", &CharactorRecyclableScroller::_contactList);
  t.Field("onRequestUpdateCharactorsList", &CharactorRecyclableScroller::onRequestUpdateCharactorsList);
  t.Field("current", &CharactorRecyclableScroller::current);
  t.Field("last_checked_cell", &CharactorRecyclableScroller::last_checked_cell);
  t.Method("RequestUpdateStats", &CharactorRecyclableScroller::RequestUpdateStats);
  // Both overloads share one reflected name and differ by their parameters; engine::Overload picks
  // the member, since the bare name would be ambiguous.
  t.Method("UpdateStats", engine::Overload<>(&CharactorRecyclableScroller::UpdateStats));
  t.Method("UpdateStats",
           engine::Overload<std::shared_ptr<Data>, bool>(&CharactorRecyclableScroller::UpdateStats),
           {"_newData", "isInit"});
  t.Method("GetItemCount", &CharactorRecyclableScroller::GetItemCount);
}

SKATE_REGISTER_TYPE(CharactorRecyclableScroller)
SKATE_REGISTER_TYPE_NAMED(CharactorRecyclableScroller::Data, "CharactorRecyclableScroller::Data")

}  // namespace skate
