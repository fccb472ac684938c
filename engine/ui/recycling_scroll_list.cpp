/*
 * Maps a small pool of row views onto a sliding window of row indices. ReloadData asks the source
 * for the count, sizes the content for all rows, adjusts the pool and marks each view for
 * refilling; PlaceCells then assigns rows, and does so again after the base class has scrolled in
 * each late update. Setting a source or prototype does not refresh the list, so ReloadData must be
 * called afterwards and whenever the row count changes.
 */
#include "engine/ui/recycling_scroll_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace engine {

void RecyclingScrollList::setDataSource(IRecyclingListDataSource* source) {
  source_ = source;
  // Null for a source that is not an Object; the caller must then keep the source alive or clear
  // it here.
  sourceGuard_ = dynamic_cast<Object*>(source);
}

IRecyclingListDataSource* RecyclingScrollList::dataSource() const {
  if (sourceGuard_.wasAssigned() && !sourceGuard_) return nullptr;
  return source_;
}

float RecyclingScrollList::CellExtent() const {
  RectTransform* p = prototype_.get();
  float extent = p ? p->size()[isVertical() ? 1 : 0] : 0;
  // Callers divide by the extent, so a missing or empty prototype yields 1 instead of 0.
  return extent > 0 ? extent : 1;
}

void RecyclingScrollList::ReloadData() {
  RectTransform* c = content();
  RectTransform* proto = prototype_.get();
  if (!c || !proto) {
    Log::Warning("RecyclingScrollList " + name() + " needs its content and a prototype row view", this);
    return;
  }
  IRecyclingListDataSource* source = dataSource();
  // Reset first, so a missing source or a throwing GetItemCount leaves an empty list.
  itemCount_ = 0;
  if (source) {
    try {
      itemCount_ = std::max(0, source->GetItemCount());
    } catch (const std::exception& e) {
      Log::Error(fmt::format("RecyclingScrollList {}: GetItemCount failed: {}", name(), e.what()), this);
    }
  }
  if (proto->sceneObject().activeSelf()) proto->sceneObject().SetActive(false);

  int axis = isVertical() ? 1 : 0;
  float extent = CellExtent();
  c->SetSizeWithCurrentAnchors(static_cast<RectAxis>(axis), extent * static_cast<float>(itemCount_));
  float view = viewRect().size()[axis];
  // A view of 500 with rows of 120 needs ceil(4.17) + 1 = 6 views, as a row can be cut off at both
  // ends; short lists need no more than their row count.
  int needed = std::min(itemCount_, static_cast<int>(std::ceil(view / extent)) + 1);

  std::erase_if(cells_, [](const Cell& cell) { return !cell.rect; });
  while (static_cast<int>(cells_.size()) > needed) {
    world().Destroy(&cells_.back().rect->sceneObject());
    cells_.pop_back();
  }
  while (static_cast<int>(cells_.size()) < needed) {
    SceneObject& copy = world().Instantiate(proto->sceneObject(), &c->sceneObject());
    copy.SetActive(true);
    cells_.push_back({&RectTransform::Of(copy), -1});
  }
  for (Cell& cell : cells_) cell.index = -1;
  PlaceCells();
}

void RecyclingScrollList::OnLateUpdate() {
  // The base class moves the content first, so rows are placed for this frame's scroll position.
  ScrollRect::OnLateUpdate();
  PlaceCells();
}

void RecyclingScrollList::PlaceCells() {
  if (cells_.empty() || !content()) return;
  bool vertical = isVertical();
  float extent = CellExtent();
  // How far the content has scrolled past its first row.
  Rect inView = ContentInView();
  Rect view = viewRect().rect();
  float scrolled = vertical ? inView.yMax() - view.yMax() : view.xMin() - inView.xMin();
  int count = static_cast<int>(cells_.size());
  // With rows of 120 and 250 scrolled, the window starts at row 2. Clamping keeps it on existing
  // rows while an elastic edge is pulled past either end: 50 rows and 6 views give a start from 0
  // to 44.
  int first = math::Clamp(static_cast<int>(std::floor(scrolled / extent)), 0, std::max(0, itemCount_ - count));

  std::vector<bool> shown(static_cast<size_t>(count), false);
  for (Cell& cell : cells_) {
    if (cell.index >= first && cell.index < first + count && cell.rect) shown[static_cast<size_t>(cell.index - first)] = true;
    else cell.index = -1;
  }
  // Views whose row is still in the window were left alone above. The freed ones take the gaps;
  // there are at least as many gaps as free views, so next stays within shown.
  size_t next = 0;
  IRecyclingListDataSource* source = dataSource();
  for (Cell& cell : cells_) {
    if (cell.index >= 0 || !cell.rect) continue;
    while (shown[next]) ++next;
    shown[next] = true;
    // Set before SetCell, so a row that throws is logged once and not retried every frame.
    cell.index = first + static_cast<int>(next);
    RectTransform& r = *cell.rect;
    Vec2 lo = r.anchorMin(), hi = r.anchorMax(), pivot = r.pivot();
    Vec2 position = r.anchoredPosition();
    if (vertical) {
      // Pins the row to the content's leading edge, leaving the cross axis as it was: row 3 of
      // height 120 sits at y -360.
      lo.y = hi.y = pivot.y = 1;
      position.y = -extent * static_cast<float>(cell.index);
    } else {
      lo.x = hi.x = pivot.x = 0;
      position.x = extent * static_cast<float>(cell.index);
    }
    r.setAnchors(lo, hi);
    r.setPivot(pivot);
    r.setAnchoredPosition(position);
    if (!source) continue;
    try {
      source->SetCell(r.sceneObject(), cell.index);
    } catch (const std::exception& e) {
      Log::Error(fmt::format("RecyclingScrollList {}: SetCell({}) failed: {}", name(), cell.index, e.what()), this);
    }
  }
}

std::vector<std::pair<SceneObject*, int>> RecyclingScrollList::visibleCells() const {
  std::vector<std::pair<SceneObject*, int>> out;
  for (const Cell& cell : cells_)
    if (cell.rect) out.emplace_back(&cell.rect->sceneObject(), cell.index);
  return out;
}

void RecyclingScrollList::Bind(TypeBuilder<RecyclingScrollList>& t) {
  t.Field("prototypeCell", &RecyclingScrollList::prototype_);
  t.Method("ReloadData", &RecyclingScrollList::ReloadData);
}

SKATE_REGISTER_TYPE(RecyclingScrollList)

}  // namespace engine
