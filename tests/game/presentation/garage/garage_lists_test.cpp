// The garage's two lists in the authored layer, fed with records as the race data center hands them
// out: the character row looks, the board rows, the pull at the first frame, pushes, the check mark
// that follows a tap at once, and the rows shared with the data center.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/board_recyclable_scroller.h"
#include "game/presentation/charactor_recyclable_scroller.h"
#include "game/presentation/garage/ui_tab_controller.h"
#include "game/presentation/widgets/rating_stars.h"
#include "tests/game/presentation/garage/garage_test.h"

namespace skate::testing {
namespace {

using engine::LogLevel;
using engine::SceneObject;
using Row = charactor_cell::CharactorContactInfo;

constexpr const char* kBoardList = "Garage/BoardTab/BoardList";
constexpr const char* kCharactorList = "Garage/CharactorTab/CharactorList";

// Writes the record into the requester's field as the data center's providers do: by name.
void Answer(engine::Component* requester, const std::string& field, std::shared_ptr<engine::Record> record) {
  requester->type()->FindField(field)->set(requester, engine::Value::FromRecord(std::move(record)));
}

std::shared_ptr<BoardContactInfo> BoardRow(int stars, int lit, bool unlocked) {
  auto row = std::make_shared<BoardContactInfo>();
  row->board_max_lvl = stars;
  row->board_current_lvl = lit;
  row->isUnlocked = unlocked;
  return row;
}

class GarageListsTest : public GarageTest {
 protected:
  // The layer with the garage open on `tab`, its lists answered with the records below.
  void Open(int tab) {
    Layer();
    board().onRequestUpdateBoardsList += [this](engine::Component* c, std::string f) { Answer(c, f, boards); };
    charactor().onRequestUpdateCharactorsList.AddListener(
        [this](engine::Component* c, std::string f) { Answer(c, f, charactors); });
    At("Garage").SetActive(true);
    Get<ui_tab_controller>("Garage/Tabs").SwitchTab(tab, true);
    Frame();
  }
  BoardRecyclableScroller& board() { return Get<BoardRecyclableScroller>(kBoardList); }
  CharactorRecyclableScroller& charactor() { return Get<CharactorRecyclableScroller>(kCharactorList); }
  board_cell& BoardCell(size_t i) {
    auto rows = Rows(kBoardList);
    EXPECT_LT(i, rows.size());
    return *rows[i]->GetComponent<board_cell>();
  }
  charactor_cell& CharactorCell(size_t i) {
    auto rows = Rows(kCharactorList);
    EXPECT_LT(i, rows.size());
    return *rows[i]->GetComponent<charactor_cell>();
  }
  static bool Shown(const engine::Ref<SceneObject>& o) { return o->activeSelf(); }
  static std::vector<bool> Marks(const std::vector<SceneObject*>& rows) {
    std::vector<bool> marks;
    for (SceneObject* r : rows) marks.push_back(r->FindChild("Checked")->activeSelf());
    return marks;
  }

  std::shared_ptr<BoardsData> boards = std::make_shared<BoardsData>();
  std::shared_ptr<CharactorRecyclableScroller::Data> charactors = std::make_shared<CharactorRecyclableScroller::Data>();
};

TEST_F(GarageListsTest, CharacterRowsShowTheLookOfTheirRow) {
  struct Case {
    const char* name;
    Row row;
    const char* shown;  // the one view of obj_unlock, obj_lock, obj_clear, obj_ads, obj_coin
    bool pressable;
    float fill;
    const char* percent;
    const char* clears;
    const char* offer;  // txt_ad_count or txt_price, "" when neither is written
  };
  auto row = [](bool unlocked, int clear, int maxClear, bool ads = false) {
    Row r;
    r.isUnlocked = unlocked;
    r.clear_count = clear;
    r.max_clear_count = maxClear;
    r.isAds = ads;
    r.price = 800;
    r.ad_count = 1;
    r.max_ad_count = 3;
    return r;
  };
  const Case cases[] = {
      {"3 of 3 clears still needed: locked", row(false, 3, 3), "Lock", false, 0, "", "", ""},
      {"2 of 3 still needed", row(false, 2, 3), "Clear", false, 2.0f / 3, "33%", "2 CLEAR", ""},
      {"1 of 3 still needed", row(false, 1, 3), "Clear", false, 1.0f / 3, "66%", "1 CLEAR", ""},
      {"no clear needed, for coins", row(false, 0, 3), "Coin", false, 0, "", "", "800"},
      {"no clear needed, for ads: 1 of 3 watched", row(false, 0, 3, true), "Ads", false, 0, "", "", "1/3"},
      {"no clear to count is never locked", row(false, 0, 0), "Coin", false, 0, "", "", "800"},
      {"clears without a maximum are never counted", row(false, 2, 0, true), "Ads", false, 0, "", "", "1/3"},
      {"unlocked", row(true, 3, 3), "Unlocked", true, 0, "", "", ""},
  };
  Open(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    charactors->charactors.clear();
    charactors->charactors.push_back(c.row);
    charactor().UpdateStats(charactors, false);
    charactor_cell& cell = CharactorCell(0);
    cell.txt_price->setText("old price");
    cell.txt_ad_count->setText("old count");
    cell.updateCell();
    for (const char* view : {"Unlocked", "Lock", "Clear", "Ads", "Coin"})
      EXPECT_EQ(cell.sceneObject().FindChild(view)->activeSelf(), std::string(view) == c.shown) << view;
    EXPECT_EQ(cell.button->interactable(), c.pressable);
    EXPECT_NEAR(cell.progress_img->fillAmount(), c.fill, 1e-6);
    EXPECT_EQ(cell.progress_txt->text(), c.percent);
    EXPECT_EQ(cell.progress_clear_txt->text(), c.clears);
    // The offer labels are written only in their own look and keep their last text otherwise.
    bool ads = std::string(c.shown) == "Ads", coin = std::string(c.shown) == "Coin";
    EXPECT_EQ(cell.txt_ad_count->text(), ads ? c.offer : "old count");
    EXPECT_EQ(cell.txt_price->text(), coin ? c.offer : "old price");
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts(LogLevel::Error));
}

TEST_F(GarageListsTest, CharacterRowButtonsRaiseTheirEventsWithTheRowIndex) {
  for (int i = 0; i < 3; ++i) charactors->charactors.push_back(Row{});
  Open(2);
  charactor_cell& cell = CharactorCell(2);
  std::vector<std::string> raised;
  cell.onCharactorItemClick.AddListener([&](int i) { raised.push_back("select " + std::to_string(i)); });
  cell.watchAdsToUnlockCharactorTrigger.AddListener([&](int i) { raised.push_back("ads " + std::to_string(i)); });
  cell.buyToUnlockCharactorTrigger.AddListener([&](int i) { raised.push_back("buy " + std::to_string(i)); });
  // The authored buttons call the row (the offers' buttons are on their views, shown or not).
  cell.button->onClick.Invoke();
  cell.sceneObject().FindChild("Ads")->GetComponent<engine::Button>()->onClick.Invoke();
  cell.sceneObject().FindChild("Coin")->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(raised, (std::vector<std::string>{"select 2", "ads 2", "buy 2"}));
  EXPECT_TRUE(log.Has("onAdsClick_1"));
}

TEST_F(GarageListsTest, TheBoardListPullsAtItsFirstFrameAndDrawsItsRows) {
  boards->current = 1;
  boards->boards.push_back(BoardRow(3, 3, true));
  boards->boards.push_back(BoardRow(4, 1, true));
  boards->boards.push_back(BoardRow(5, 0, false));
  Open(3);
  auto rows = Rows(kBoardList);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(board().current, 1);
  EXPECT_EQ(Marks(rows), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(board().last_checked_cell.get(), &BoardCell(1));
  struct Drawn {
    int stars, lit;
    bool unlocked;
  };
  const Drawn drawn[] = {{3, 3, true}, {4, 1, true}, {5, 0, false}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    board_cell& cell = BoardCell(i);
    auto& stars = *rows[i]->FindChild("Stars")->GetComponent<RatingStars>();
    EXPECT_EQ(stars.sceneObject().childCount(), drawn[i].stars);
    EXPECT_EQ(stars.rating, drawn[i].lit);
    EXPECT_EQ(Shown(cell.unlocked), drawn[i].unlocked);
    EXPECT_EQ(Shown(cell.locked), !drawn[i].unlocked);
    EXPECT_EQ(cell.contactInfo(), boards->boards[i]);
  }
  // The tap area lies in the unlocked view, so a locked board's row cannot be tapped...
  EXPECT_FALSE(BoardCell(2).bt_button->isActiveAndEnabled());
  // ...though the row itself raises its click for any board.
  Recorder<int> clicks(BoardCell(2).onBoardsItemClick);
  BoardCell(2).OnClick();
  EXPECT_EQ(clicks.values, std::vector<int>{2});

  for (const char* line :
       {"UpdateStats_UpdateStats_get:count = 3", "UpdateStats_UpdateStats_get[0] max=3, cur=3, unlocked=True",
        "UpdateStats_UpdateStats_get[2] max=5, cur=0, unlocked=False",
        "UpdateStats_UpdateStats__contactList_:count = 3", "UpdateStats_UpdateStats_GetItemCount_3",
        "UpdateStats_UpdateStats_boardcell_False"})
    EXPECT_TRUE(log.Has(line)) << line;
}

TEST_F(GarageListsTest, ATapMovesTheCheckMarkAtOnceAndTheNextRecordSetsItAgain) {
  for (int i = 0; i < 3; ++i) boards->boards.push_back(BoardRow(3, 0, true));
  Open(3);
  Recorder<int> clicks0(BoardCell(0).onBoardsItemClick);
  Recorder<int> clicks2(BoardCell(2).onBoardsItemClick);

  BoardCell(2).bt_button->onClick.Invoke();
  EXPECT_EQ(clicks2.values, std::vector<int>{2});
  EXPECT_EQ(board().current, 2);
  EXPECT_EQ(Marks(Rows(kBoardList)), (std::vector<bool>{false, false, true}));

  // Tapping the current row raises its index again and leaves the mark.
  BoardCell(2).bt_button->onClick.Invoke();
  EXPECT_EQ(clicks2.values, (std::vector<int>{2, 2}));
  EXPECT_EQ(Marks(Rows(kBoardList)), (std::vector<bool>{false, false, true}));

  // The data center has not moved its record's index yet: a push puts the mark back there.
  board().UpdateStats(boards, false);
  EXPECT_EQ(board().current, 0);
  EXPECT_EQ(Marks(Rows(kBoardList)), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(log.Has("UpdateStats_UpdateStats_set:count = 3"));
  EXPECT_TRUE(clicks0.values.empty());
}

TEST_F(GarageListsTest, RowsRebuiltInPlaceShowAtTheNextReloadWithoutAPush) {
  boards->boards.push_back(BoardRow(3, 0, true));
  boards->boards.push_back(BoardRow(3, 0, false));
  Open(3);
  // The data center refills its one rows list: the second board is unlocked now.
  boards->boards.clear();
  boards->boards.push_back(BoardRow(3, 1, true));
  boards->boards.push_back(BoardRow(3, 0, true));
  EXPECT_FALSE(Shown(BoardCell(1).unlocked));
  At(kBoardList).SetActive(false);
  At(kBoardList).SetActive(true);  // every enable reloads
  EXPECT_TRUE(Shown(BoardCell(1).unlocked));
  EXPECT_EQ(BoardCell(0).sceneObject().FindChild("Stars")->GetComponent<RatingStars>()->rating, 1);
}

TEST_F(GarageListsTest, TheCharacterListTakesItsRecordsAndCopiesTheRows) {
  charactors->current = 1;
  for (int i = 0; i < 2; ++i) charactors->charactors.push_back(Row{});
  Open(2);
  ASSERT_EQ(Rows(kCharactorList).size(), 2u);
  EXPECT_EQ(Marks(Rows(kCharactorList)), (std::vector<bool>{false, true}));
  CharactorCell(0).OnClick();
  EXPECT_EQ(Marks(Rows(kCharactorList)), (std::vector<bool>{true, false}));
  EXPECT_EQ(charactor().current, 0);

  // A row view holds a copy: a later change of the data center's rows shows only at a reload.
  charactors->charactors[0].isUnlocked = true;
  EXPECT_FALSE(CharactorCell(0).contactInfo().isUnlocked);
  auto pushed = std::make_shared<CharactorRecyclableScroller::Data>();
  pushed->charactors.push_back(Row{});
  charactor().UpdateStats(pushed, false);
  EXPECT_TRUE(log.Has("UpdateStats_new!!!!!!!!!!"));
  EXPECT_EQ(Rows(kCharactorList).size(), 1u);
  EXPECT_EQ(Marks(Rows(kCharactorList)), (std::vector<bool>{true}));
}

TEST_F(GarageListsTest, AMissingRecordIsReportedAndTheRowsStay) {
  boards->boards.push_back(BoardRow(3, 0, true));
  boards->boards.push_back(nullptr);  // an absent row is listed and left out of the views
  Open(3);
  EXPECT_TRUE(log.Has("UpdateStats_UpdateStats_get[1] = NULL"));
  board().UpdateStats(nullptr, false);
  charactor().UpdateStats(nullptr, false);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "BoardRecyclableScroller 'BoardList' has no board list record to show."));
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "CharactorRecyclableScroller 'CharactorList' has no character list record to show."));
  EXPECT_EQ(Rows(kBoardList).size(), 2u);
  EXPECT_EQ(BoardCell(0).contactInfo(), boards->boards[0]);
}

}  // namespace
}  // namespace skate::testing
