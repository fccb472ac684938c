#pragma once
// The end-of-race ranking list. It receives the result from the race data center (one row per racer
// and the character whose stage clears are counted), hands the character to the unlock meter, and
// animates the list: the other racers' rows are laid out in rank order, the player's row is put below
// them all, pulses, then climbs to its place while the rows it passes slide down one place each and
// are claimed (their coins go to the coins-earned panel). Passing a row of a high rank raises the
// high-rank event, once, and switches the confetti on.
//
// Row k lies at (0, -spacing × k) in the vertical layout and at (spacing × k, 0) in the horizontal one,
// as anchored positions inside the content. A new result during an animation starts it over. The climb
// runs on scaled time; the rows stay where they end until the next result.

#include <memory>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/assets.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/wired_event.h"
#include "engine/routine/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/foundation/data_controller/data_controller.h"
#include "game/presentation/charactor.h"
#include "game/presentation/leaderboard_item_controller.h"
#include "game/presentation/unlock_charactor_ui_controller.h"

namespace skate {

class RankingBoardController : public DataController {
  SKATE_TYPE(RankingBoardController, DataController)

 public:
  class Data : public DataController::Data {
    SKATE_TYPE(Data, DataController::Data)
   public:
    std::vector<std::shared_ptr<leaderboard_item_controller::ItemData>> ranks;  // one row per racer
    engine::Ref<Charactor> current_need_to_unlock_charactor;  // the character whose clears are counted
    int current_need_to_unlock_charactor_index = 0;           // its index, -1 for none

    static void Bind(engine::TypeBuilder<Data>& t);
  };

  static constexpr float kHighlightScale = 1.15f;  // the pulse's peak, times the row's own scale

  std::shared_ptr<Data> _default = std::make_shared<Data>();
  // Prefabs & Layout
  engine::Ref<engine::Template> item_prefab;  // one row; carries a leaderboard_item_controller
  engine::Ref<engine::RectTransform> contentParent;
  engine::Ref<engine::RectTransform> scrollViewRect;  // its scroll component is looked up on it
  engine::Ref<UnlockCharactorUIController> _UnlockCharactorUIController;
  // Animation Settings
  float climbAnimationDuration = 2;  // seconds
  engine::AnimationCurve climbCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float playerHighlightDuration = 0.8f;  // seconds, half up and half down
  // Layout Settings
  bool isVertical = true;  // rows stacked downward, else to the right
  float spacing = 120;     // between row positions
  int maxShowRows = 5;     // rows the scroll view shows
  int highRankThreadhold = 5;  // the highest rank number that counts as high
  // Timing
  float delayBeforeHighlight = 0.5f;  // seconds before the player's row is presented
  float delayBeforeClimb = 0.5f;      // seconds between the pulse and the climb
  engine::WiredEvent<> OnAnimationStart;
  engine::WiredEvent<> OnPlayerAppear;
  engine::WiredEvent<> OnPlayerHighlight;
  engine::WiredEvent<> OnAnimationEnd;
  engine::WiredEvent<> OnHighRank;
  engine::WiredEvent<leaderboard_item_controller*> OnItemClaimed;  // a passed row was claimed
  engine::Ref<engine::ScrollRect> scrollRect;      // found by Init
  engine::Ref<engine::RectTransform> viewportRect;  // found by Init
  std::vector<engine::Ref<leaderboard_item_controller>> items;  // the other racers' rows, in display order
  std::vector<engine::Ref<engine::RectTransform>> itemRects;
  engine::Ref<leaderboard_item_controller> playerItem;
  engine::Ref<engine::RectTransform> playerRect;
  bool isAnimating = false;
  int playerInitialIndex = 0;  // the player's start slot, the last
  int playerFinalIndex = 0;
  engine::Ref<engine::SceneObject> confeti;  // switched on at a high rank

  using DataController::UpdateStats;

  // Hands the record's character to the unlock meter and starts its fill (none for index -1).
  void updateUnlockCharactor(std::shared_ptr<DataController::Data> data);
  // Where row slot k lies.
  engine::Vec2 SlotPosition(int slot) const;

  static void Bind(engine::TypeBuilder<RankingBoardController>& t);

 protected:
  void Init() override;
  void UpdateStats() override;
  std::shared_ptr<DataController::Data> CreateDefaultData() override { return _default; }
  void OnDisable() override;

 private:
  void HandToUnlockMeter(const Data& data);
  engine::Routine SpawnAndAnimate(std::shared_ptr<Data> data);
  engine::Routine HighlightPlayer(engine::Ref<engine::RectTransform> row);
  // Lays the rows out; false (logged) when the board cannot show them.
  bool Spawn(const std::vector<std::shared_ptr<leaderboard_item_controller::ItemData>>& ranks);
  leaderboard_item_controller* SpawnRow(const std::shared_ptr<leaderboard_item_controller::ItemData>& row, int slot);
  void FollowPlayer();
};

}  // namespace skate
