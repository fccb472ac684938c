// The recycling scroll list: only the rows in view have views, refilled as the content is dragged,
// and a drag that starts on a row's button does not click it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace skate::testing {

namespace {
struct Rows : IRecyclingListDataSource {
  int count = 100;
  std::vector<int> filled;  // every SetCell, in order
  std::vector<int> tapped;  // rows whose button was clicked
  int GetItemCount() override { return count; }
  void SetCell(SceneObject& cell, int index) override {
    filled.push_back(index);
    cell.GetComponentInChildren<Text>()->setText("Row " + std::to_string(index));
    // Copies of the prototype come without run-time listeners: each view is wired for its row.
    auto& click = cell.GetComponent<Button>()->onClick;
    click.RemoveAllListeners();
    click.AddListener([this, index] { tapped.push_back(index); });
  }
};
}  // namespace

class ScrollListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A viewport 300 wide and 200 tall (y 400..600), rows of 50: four in view.
    SceneObject& view = Box("List", {500, 500}, {300, 200});
    view.AddComponent<RectMask2D>();
    list = view.AddComponent<RecyclingScrollList>();
    SceneObject& content = Make("Content", &view);
    RectTransform& c = RectTransform::Of(content);
    c.setAnchors(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f));
    c.setPivot(Vec2(0.5f, 1.0f));
    c.setSizeDelta(Vec2(0.0f));
    c.setAnchoredPosition(Vec2(0.0f));
    SceneObject& row = Box("Row", {150, 25}, {300, 50}, &content);
    row.AddComponent<Button>();
    Panel("Label", &row).AddComponent<Text>()->setRaycastTarget(false);
    list->setContent(&c);
    list->setHorizontal(false);
    list->setMovementType(ScrollMovement::Clamped);
    list->setInertia(false);
    list->setPrototypeCell(&RectTransform::Of(row));
    list->setDataSource(&rows);
    list->ReloadData();
  }
  std::map<int, std::string> Shown() const {
    std::map<int, std::string> out;
    for (auto [cell, index] : list->visibleCells()) out[index] = cell->GetComponentInChildren<Text>()->text();
    return out;
  }
  Rows rows;
  RecyclingScrollList* list = nullptr;
};

TEST_F(ScrollListTest, KeepsViewsForTheRowsInViewAndRefillsThemAsTheContentScrolls) {
  EXPECT_EQ(list->itemCount(), 100);
  EXPECT_EQ(Shown(), (std::map<int, std::string>{
                         {0, "Row 0"}, {1, "Row 1"}, {2, "Row 2"}, {3, "Row 3"}, {4, "Row 4"}}));
  EXPECT_FLOAT_EQ(list->content()->size().y, 5000.0f);
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1.0f);

  // Drag the content up by 175 pixels: rows 3 to 7 are (partly) in view.
  rows.filled.clear();
  Drag({500, 420}, {500, 595});
  EXPECT_EQ(Shown(), (std::map<int, std::string>{
                         {3, "Row 3"}, {4, "Row 4"}, {5, "Row 5"}, {6, "Row 6"}, {7, "Row 7"}}));
  std::vector<int> refilled = rows.filled;
  std::sort(refilled.begin(), refilled.end());
  EXPECT_EQ(refilled, (std::vector<int>{5, 6, 7})) << "only the views that left were refilled";
  EXPECT_EQ(rows.tapped, std::vector<int>{}) << "a drag that began on a row does not click it";

  // The row under a tap is the one shown there: y 570 is 30 pixels into the view, plus 175 scrolled.
  SceneObject* cellOfRow4 = nullptr;
  for (auto [cell, index] : list->visibleCells())
    if (index == 4) cellOfRow4 = cell;
  ASSERT_NE(cellOfRow4, nullptr);
  EXPECT_TRUE(RectTransform::Of(*cellOfRow4).ContainsScreenPoint({500, 570}));
  Tap({500, 570});
  EXPECT_EQ(rows.tapped, std::vector<int>{4});

  // Clamped at the end, and reloading a shorter list keeps the position within it.
  list->setVerticalNormalizedPosition(0);
  Frames(1);
  EXPECT_EQ(Shown().rbegin()->first, 99);
  rows.count = 3;
  list->ReloadData();
  Frames(1);
  EXPECT_EQ(Shown(), (std::map<int, std::string>{{0, "Row 0"}, {1, "Row 1"}, {2, "Row 2"}}));
}

TEST_F(ScrollListTest, RowsScrolledOutOfTheViewportCannotBeTapped) {
  // Rows run down from the viewport's top edge (y 600): row 3 is at 400..450, and row 4's view at
  // 350..400 lies below the bottom edge, outside the mask.
  Tap({500, 370});
  Tap({500, 430});
  EXPECT_EQ(rows.tapped, std::vector<int>{3});
}

}  // namespace skate::testing
