#include "engine/ui/ui_raycast.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

struct Walk {
  Vec2 point;
  int drawIndex = 0;
  std::vector<const RectTransform*> clips;
  std::vector<RaycastResult> hits;

  bool InsideClips() const {
    return std::all_of(clips.begin(), clips.end(), [&](const RectTransform* m) { return m->ContainsScreenPoint(point); });
  }

  void Visit(SceneObject& o, const Canvas& root, int sortingOrder, bool raysAllowed) {
    if (!o.activeInHierarchy()) return;
    if (&o != &root.sceneObject())
      for (Canvas* c : o.GetComponents<Canvas>())
        if (c->enabled() && c->overrideSorting()) sortingOrder = c->sortingOrder();
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
      if (g->enabled()) raysAllowed = (g->ignoreParentGroups() || raysAllowed) && g->blocksRaycasts();
    bool clipped = false;
    if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled()) {
      if (auto* rt = o.GetComponent<RectTransform>()) {
        clips.push_back(rt);
        clipped = true;
      }
    }
    for (Graphic* g : o.GetComponents<Graphic>()) {
      if (!g->isActiveAndEnabled()) continue;
      int depth = drawIndex++;
      if (!raysAllowed || !g->raycastTarget()) continue;
      auto* rt = o.GetComponent<RectTransform>();
      if (!rt || !rt->ContainsScreenPoint(point) || !InsideClips()) continue;
      RaycastResult r;
      r.object = &o;
      r.graphic = g;
      r.sortingOrder = sortingOrder;
      r.depth = depth;
      r.screenPosition = point;
      hits.push_back(r);
    }
    for (size_t i = 0; i < o.children().size(); ++i) Visit(*o.children()[i], root, sortingOrder, raysAllowed);
    if (clipped) clips.pop_back();
  }
};

}  // namespace

void RaycastCanvases(World& world, const Vec2& screenPoint, std::vector<RaycastResult>& out) {
  out.clear();
  Walk walk;
  walk.point = screenPoint;
  for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    c->UpdateRootRect();
    SceneObject& o = c->sceneObject();
    bool raysAllowed = !o.parent() || CanvasGroup::AllowsRaycasts(*o.parent());
    walk.Visit(o, *c, c->sortingOrder(), raysAllowed);
  }
  out = std::move(walk.hits);
  std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
  });
  for (size_t i = 0; i < out.size(); ++i) out[i].index = static_cast<int>(i);
}

}  // namespace engine
