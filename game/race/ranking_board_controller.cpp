/*
 * Reacts to a race result by passing its character to the unlock meter and starting the
 * SpawnAndAnimate routine for its rows. UpdateStats drives both, while updateUnlockCharactor does
 * the meter part alone with a record the caller supplies. Init finds the scroll component and the
 * viewport that the routine needs to follow the player's row. The routine sets and clears
 * isAnimating, which tells UpdateStats whether an earlier run has to be stopped first.
 */
#include "game/race/ranking_board_controller.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

// Each check returns with whatever was found so far: a scroll component without a viewport leaves
// viewportRect unset, and FollowPlayer then does nothing.
void RankingBoardController::Init() {
  if (!scrollViewRect) return;
  scrollRect = scrollViewRect->GetComponent<engine::ScrollRect>();
  if (!scrollRect || !scrollRect->viewport()) return;
  viewportRect = scrollRect->viewport();
  // Clamped movement and no inertia keep the view inside the content and stop it from coasting on.
  scrollRect->setMovementType(engine::ScrollMovement::Clamped);
  scrollRect->setInertia(false);
}

void RankingBoardController::UpdateStats() {
  std::shared_ptr<Data> data = GetData<Data>();
  if (!data) return;
  // The meter comes before the check for rows, so a result without any still reaches it.
  HandToUnlockMeter(*data);
  if (data->ranks.empty()) return;
  if (isAnimating) StopAllRoutines();
  // A board switched off pulls its result again when it comes back.
  if (!sceneObject().activeInHierarchy()) return;
  // The routine takes over the shared pointer, which keeps the record alive across its frames.
  StartRoutine(SpawnAndAnimate(std::move(data)));
}

void RankingBoardController::updateUnlockCharactor(std::shared_ptr<DataController::Data> data) {
  // The cast gives null for a null record as well as for one of another type, so both end in the
  // warning.
  auto result = std::dynamic_pointer_cast<Data>(data);
  if (!result) {
    engine::Log::Warning("[RankingBoardController] updateUnlockCharactor: the record is not a ranking result.", this);
    return;
  }
  HandToUnlockMeter(*result);
}

void RankingBoardController::HandToUnlockMeter(const Data& data) {
  UnlockCharactorUIController* meter = _UnlockCharactorUIController.get();
  if (!meter) return;
  // Both fields are written even for a negative index, and before startAnim, so the fill starts
  // with this record's values in place.
  meter->current_need_to_unlock_charactor = data.current_need_to_unlock_charactor;
  meter->current_need_to_unlock_charactor_index = data.current_need_to_unlock_charactor_index;
  // No character in progress: there is nothing for the meter to fill.
  if (data.current_need_to_unlock_charactor_index < 0) return;
  meter->startAnim();
}

engine::Vec2 RankingBoardController::SlotPosition(int slot) const {
  // With a spacing of 120, slot 3 lies at (0, -360) in the vertical layout and at (360, 0) in the
  // horizontal one.
  float at = spacing * static_cast<float>(slot);
  return isVertical ? engine::Vec2(0, -at) : engine::Vec2(at, 0);
}

void RankingBoardController::OnDisable() {
  // Confetti switched on by a high rank must not still be showing when the board is enabled again.
  if (confeti) confeti->SetActive(false);
}

void RankingBoardController::Data::Bind(engine::TypeBuilder<Data>& t) {
  t.Field("ranks", &Data::ranks);
  t.Field("current_need_to_unlock_charactor", &Data::current_need_to_unlock_charactor);
  t.Field("current_need_to_unlock_charactor_index", &Data::current_need_to_unlock_charactor_index);
}

void RankingBoardController::Bind(engine::TypeBuilder<RankingBoardController>& t) {
  using C = RankingBoardController;
  t.Field("_default", &C::_default);
  t.Field("item_prefab", &C::item_prefab).Header("Prefabs & Layout");
  t.Field("contentParent", &C::contentParent);
  t.Field("scrollViewRect", &C::scrollViewRect);
  t.Field("_UnlockCharactorUIController", &C::_UnlockCharactorUIController);
  t.Field("climbAnimationDuration", &C::climbAnimationDuration).Header("Animation Settings");
  t.Field("climbCurve", &C::climbCurve);
  t.Field("playerHighlightDuration", &C::playerHighlightDuration);
  t.Field("isVertical", &C::isVertical).Header("Layout Settings");
  t.Field("spacing", &C::spacing);
  t.Field("maxShowRows", &C::maxShowRows);
  t.Field("highRankThreadhold", &C::highRankThreadhold);
  t.Field("delayBeforeHighlight", &C::delayBeforeHighlight).Header("Timing");
  t.Field("delayBeforeClimb", &C::delayBeforeClimb);
  t.Field("OnAnimationStart", &C::OnAnimationStart);
  t.Field("OnPlayerAppear", &C::OnPlayerAppear);
  t.Field("OnPlayerHighlight", &C::OnPlayerHighlight);
  t.Field("OnAnimationEnd", &C::OnAnimationEnd);
  t.Field("OnHighRank", &C::OnHighRank);
  t.Field("OnItemClaimed", &C::OnItemClaimed);
  t.Field("scrollRect", &C::scrollRect).Private();
  t.Field("viewportRect", &C::viewportRect).Private();
  t.Field("items", &C::items).Private();
  t.Field("itemRects", &C::itemRects).Private();
  t.Field("playerItem", &C::playerItem).Private();
  t.Field("playerRect", &C::playerRect).Private();
  t.Field("isAnimating", &C::isAnimating).Private();
  t.Field("playerInitialIndex", &C::playerInitialIndex).Private();
  t.Field("playerFinalIndex", &C::playerFinalIndex).Private();
  t.Field("confeti", &C::confeti);
  t.Method("updateUnlockCharactor", &C::updateUnlockCharactor, {"data"});
}

SKATE_REGISTER_TYPE(RankingBoardController)
SKATE_REGISTER_TYPE_NAMED(RankingBoardController::Data, "RankingBoardController::Data")

}  // namespace skate
