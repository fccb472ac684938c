#pragma once
// A recycling scroll list: a scroll view over any number of rows that keeps only as many row views as
// the viewport shows (plus one for a row partly in view at each end). A data source tells it how many
// rows there are and fills a row view for an index; as the content scrolls, row views that leave the
// view are moved to the other end and filled again. Rows are stacked downward when the list scrolls
// vertically, otherwise to the right, each as tall (or wide) as the prototype row view, which stays
// hidden and is copied for every row view.

#include <utility>
#include <vector>

#include "engine/ui/scroll_rect.h"

namespace engine {

class IRecyclingListDataSource {
 public:
  virtual ~IRecyclingListDataSource() = default;
  virtual int GetItemCount() = 0;
  virtual void SetCell(SceneObject& cell, int index) = 0;
};

class RecyclingScrollList final : public ScrollRect {
  SKATE_TYPE(RecyclingScrollList, ScrollRect)

 public:
  // The source is not owned; a source that is an engine object is forgotten once it is destroyed.
  void setDataSource(IRecyclingListDataSource* source);
  IRecyclingListDataSource* dataSource() const;
  RectTransform* prototypeCell() const { return prototype_.get(); }
  void setPrototypeCell(RectTransform* cell) { prototype_ = cell; }

  // Asks the data source again for the row count and refills every row view (the scroll position is
  // kept within the new content).
  void ReloadData();
  int itemCount() const { return itemCount_; }
  // The row views in use with the row each shows, in no particular order.
  std::vector<std::pair<SceneObject*, int>> visibleCells() const;

  static void Bind(TypeBuilder<RecyclingScrollList>& t);

 protected:
  void OnLateUpdate() override;

 private:
  struct Cell {
    Ref<RectTransform> rect;
    int index = -1;  // -1: to be filled
  };
  bool isVertical() const { return vertical() || !horizontal(); }
  float CellExtent() const;
  void PlaceCells();

  Ref<RectTransform> prototype_;
  IRecyclingListDataSource* source_ = nullptr;
  Ref<Object> sourceGuard_;
  std::vector<Cell> cells_;
  int itemCount_ = 0;
};

}  // namespace engine
