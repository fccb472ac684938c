// The ranking board's animation: laying the rows out, the player's pulse and its climb.

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "game/race/ranking_board_controller.h"

namespace skate {
namespace {

using Row = leaderboard_item_controller::ItemData;

// A row the player passes on the climb, with the positions it slides between. The claimed flag
// makes SetClaimed and OnItemClaimed happen once per row, although the player stays past it in
// later frames.
struct MovingRow {
  leaderboard_item_controller* item;
  engine::RectTransform* rect;
  engine::Vec2 from, to;
  bool claimed = false;
};

engine::Vec2 Lerp(const engine::Vec2& a, const engine::Vec2& b, float t) { return a + (b - a) * t; }

}  // namespace

// Clears the old rows, sorts and spawns the new ones, scrolls to the player's end, pulses the
// player's row and runs the climb. The two early exits reset isAnimating but raise no
// OnAnimationEnd.
engine::Routine RankingBoardController::SpawnAndAnimate(std::shared_ptr<Data> data) {
  isAnimating = true;
  OnAnimationStart.Invoke();
  if (contentParent) {
    std::vector<engine::SceneObject*> rows;
    // The children are gathered first, so that destroying them cannot disturb the list being
    // walked.
    for (const auto& child : contentParent->sceneObject().children()) rows.push_back(child.get());
    for (engine::SceneObject* row : rows) world().Destroy(row);
  }
  items.clear();
  itemRects.clear();
  playerItem = nullptr;
  playerRect = nullptr;
  co_await engine::NextFrame();

  // A reference, so the erase and the sort change the record itself. Null rows have to go first
  // because the comparison and the player search dereference each row; equal ranks keep the order
  // they came in.
  std::vector<std::shared_ptr<Row>>& ranks = data->ranks;
  std::erase(ranks, nullptr);
  std::stable_sort(ranks.begin(), ranks.end(), [](const auto& a, const auto& b) { return a->rank < b->rank; });
  auto player = std::find_if(ranks.begin(), ranks.end(), [](const auto& r) { return r->isPlayer; });
  if (player == ranks.end()) {
    engine::Log::Error("No player found!", this);
    isAnimating = false;
    co_return;
  }
  // The slot is the position after sorting, not the rank number: ranks 3, 1, 2 with the player at
  // rank 2 give slot 1.
  playerFinalIndex = static_cast<int>(player - ranks.begin());
  if (!Spawn(ranks)) {
    isAnimating = false;
    co_return;
  }
  co_await engine::NextFrame();

  // The content was just resized, and a normalized scroll position depends on its size, so the
  // layout is brought up to date before scrolling.
  engine::Canvas::ForceUpdateCanvases();
  co_await engine::NextFrame();
  if (scrollRect) {
    // Start at the end where the player's row is.
    if (isVertical)
      scrollRect->setVerticalNormalizedPosition(0);
    else
      scrollRect->setHorizontalNormalizedPosition(1);
    engine::Canvas::ForceUpdateCanvases();
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(delayBeforeHighlight);

  OnPlayerAppear.Invoke();
  co_await HighlightPlayer(playerRect);
  OnPlayerHighlight.Invoke();
  co_await engine::Seconds(delayBeforeClimb);

  // The player climbs to its slot; every row it passes slides one slot down.
  const engine::Vec2 playerFrom = playerRect ? playerRect->anchoredPosition() : SlotPosition(playerInitialIndex);
  const engine::Vec2 playerTo = SlotPosition(playerFinalIndex);
  std::vector<MovingRow> moving;
  // The items list leaves the player out, so entries from playerFinalIndex on are the rows ranked
  // after the player. Moving each from slot i to i + 1 opens the player's slot and fills the one
  // it left.
  for (size_t i = static_cast<size_t>(playerFinalIndex); i < items.size(); ++i) {
    engine::RectTransform* rect = itemRects[i].get();
    if (!rect) continue;
    moving.push_back({items[i].get(), rect, rect->anchoredPosition(), SlotPosition(static_cast<int>(i) + 1)});
  }
  bool highRank = false;
  float elapsed = 0;
  // At least one pass, so that a climb of no duration still claims the rows passed.
  do {
    elapsed += engine::Time::deltaTime();
    // A duration of zero or less gives a share of 1 without dividing, so the single pass goes
    // straight to the curve's end.
    float share = climbAnimationDuration > 0 ? std::clamp(elapsed / climbAnimationDuration, 0.0f, 1.0f) : 1.0f;
    float progress = std::clamp(climbCurve.Evaluate(share), 0.0f, 1.0f);
    engine::Vec2 at = Lerp(playerFrom, playerTo, progress);
    if (playerRect) playerRect->setAnchoredPosition(at);
    for (MovingRow& row : moving) {
      row.rect->setAnchoredPosition(Lerp(row.from, row.to, progress));
      if (row.claimed) continue;
      engine::Vec2 rowAt = row.rect->anchoredPosition();
      // Vertical positions grow upward, so the player has reached a row once its y is no lower.
      // With five racers, spacing 120 and final slot 1, the player goes from -480 to -120 while
      // the row in slot 3 goes from -360 to -480; they meet at progress 0.25, and the next two
      // rows follow at 0.5 and 0.75.
      bool reached = isVertical ? at.y >= rowAt.y : at.x <= rowAt.x;
      if (!reached) continue;
      row.claimed = true;
      if (!row.item) continue;
      row.item->SetClaimed(true);
      OnItemClaimed.Invoke(row.item);
      // The rank tested is that of the row passed, not the player's: with a threshold of 5,
      // passing rank 5 raises the event and passing rank 6 does not.
      if (!highRank && row.item->data && row.item->data->rank <= highRankThreadhold) {
        highRank = true;
        OnHighRank.Invoke();
        if (confeti) confeti->SetActive(true);
      }
    }
    if (scrollRect && static_cast<int>(ranks.size()) > maxShowRows) FollowPlayer();
    co_await engine::NextFrame();
  } while (elapsed < climbAnimationDuration);

  // Sets the exact end positions, since a curve that ends at 0.9, say, would leave the rows
  // between slots.
  if (playerRect) playerRect->setAnchoredPosition(playerTo);
  for (MovingRow& row : moving) row.rect->setAnchoredPosition(row.to);
  engine::Canvas::ForceUpdateCanvases();
  // Cleared before the end event, so a listener that brings in a new result does not make
  // UpdateStats stop routines for a finished run.
  isAnimating = false;
  engine::Log::Info("Show_EndOfFrame_Animation_end");
  OnAnimationEnd.Invoke();
}

bool RankingBoardController::Spawn(const std::vector<std::shared_ptr<Row>>& ranks) {
  if (!item_prefab || !contentParent) {
    engine::Log::Error("[RankingBoardController] No row template or content to lay the ranking out in.", this);
    return false;
  }
  const float rows = static_cast<float>(ranks.size());
  const engine::RectAxis axis = isVertical ? engine::RectAxis::Vertical : engine::RectAxis::Horizontal;
  if (scrollViewRect) scrollViewRect->SetSizeWithCurrentAnchors(axis, spacing * static_cast<float>(maxShowRows));
  // Half a spacing is added after the last row: 8 rows at 120 give a content of 1020, against a
  // scroll view of 600 for 5 shown rows.
  contentParent->SetSizeWithCurrentAnchors(axis, spacing * rows + spacing * 0.5f);

  // Counts only the rows placed, so skipping the player leaves no gap: with the player at index 1
  // of 5, the others fill slots 0 to 3 and the player starts in slot 4.
  int slot = 0;
  for (size_t i = 0; i < ranks.size(); ++i) {
    if (static_cast<int>(i) == playerFinalIndex) continue;
    leaderboard_item_controller* item = SpawnRow(ranks[i], slot++);
    if (!item) return false;
    items.emplace_back(item);
    itemRects.emplace_back(&engine::RectTransform::Of(item->sceneObject()));
  }
  leaderboard_item_controller* player = SpawnRow(ranks[static_cast<size_t>(playerFinalIndex)], slot);
  if (!player) return false;
  playerInitialIndex = slot;
  playerItem = player;
  playerRect = &engine::RectTransform::Of(player->sceneObject());
  player->transform().SetAsLastSibling();  // drawn over the rows it passes
  return true;
}

leaderboard_item_controller* RankingBoardController::SpawnRow(const std::shared_ptr<Row>& row, int slot) {
  // Needs item_prefab and contentParent to be set, which Spawn checks before its first call.
  engine::SceneObject& o = world().Instantiate(*item_prefab, &contentParent->sceneObject());
  auto* item = o.GetComponent<leaderboard_item_controller>();
  if (!item) {
    engine::Log::Error("[RankingBoardController] The row template '" + item_prefab->name() +
                           "' has no leaderboard_item_controller.",
                       this);
    return nullptr;
  }
  item->setData(row);
  engine::RectTransform::Of(o).setAnchoredPosition(SlotPosition(slot));
  return item;
}

engine::Routine RankingBoardController::HighlightPlayer(engine::Ref<engine::RectTransform> row) {
  if (!row) co_return;
  const engine::Vec3 scale = row->transform().localScale();
  const engine::Vec3 peak = scale * kHighlightScale;
  // A scale of 1 and a duration of 0.8 give 0.4 seconds up to 1.15 and 0.4 back. With a duration
  // of 0 neither leg runs, so nothing is divided by zero.
  const float half = playerHighlightDuration * 0.5f;
  const engine::Vec3 legs[2][2] = {{scale, peak}, {peak, scale}};  // up, then down
  for (const auto& leg : legs) {
    const engine::Vec3 from = leg[0], to = leg[1];
    float elapsed = 0;
    while (elapsed < half) {
      elapsed += engine::Time::deltaTime();
      // The row may have been destroyed during the wait, so it is checked again before each use.
      if (!row) co_return;
      row->transform().setLocalScale(from + (to - from) * std::min(elapsed / half, 1.0f));
      co_await engine::NextFrame();
    }
  }
  if (row) row->transform().setLocalScale(scale);
}

void RankingBoardController::FollowPlayer() {
  if (!viewportRect || !contentParent || !playerRect) return;
  engine::Vec2 at = playerRect->anchoredPosition();
  if (isVertical) {
    float view = viewportRect->rect().height;
    float range = contentParent->rect().height - view;
    if (range <= 0) return;
    // Centres the player's row, held within the scrollable range. With a view of 600 and a content
    // of 1020 the range is 420: a row at y -480 gives offset 180 and position 1 - 180/420, about
    // 0.57, while one at -120 gives offset 0 and position 1, the top.
    float offset = std::clamp(-0.5f * view - at.y, 0.0f, range);
    scrollRect->setVerticalNormalizedPosition(1 - offset / range);
  } else {
    // Keeps the player's row in the middle of the view, as the vertical layout does.
    float view = viewportRect->rect().width;
    float range = contentParent->rect().width - view;
    if (range <= 0) return;
    float offset = std::clamp(at.x - 0.5f * view, 0.0f, range);
    scrollRect->setHorizontalNormalizedPosition(offset / range);
  }
}

}  // namespace skate
