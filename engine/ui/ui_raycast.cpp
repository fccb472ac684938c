#include "engine/ui/ui_raycast.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Whether the straight-on ray through `point` meets the plane of an element placed by `world` inside
// its local rectangle.
bool Hits(const Mat4& world, const Rect& rect, const Vec2& point) {
  Vec3 normal = glm::normalize(Vec3(world[2]));
  if (!(std::fabs(normal.z) >= 1e-6f)) return false;  // edge-on (or a zero scale)
  Vec3 origin(point, 0.0f);
  float along = glm::dot(Vec3(world[3]) - origin, normal) / normal.z;
  Vec4 local = glm::affineInverse(world) * Vec4(origin + Vec3(0, 0, along), 1.0f);
  return rect.Contains(Vec2(local));
}

// The element's rectangle from its parent's size, as RectTransform::rect() works it out.
Rect LocalRect(const RectTransform& rt, const Vec2& parentSize) {
  Vec2 size = rt.sizeDelta() + parentSize * (rt.anchorMax() - rt.anchorMin());
  return Rect(-rt.pivot() * size, size);
}

// One walk over a canvas tree, carrying each parent's world matrix and size down, so that every
// element costs the same however deep it sits.
struct Walk {
  struct Clip {
    Mat4 world;
    Rect rect;
  };
  Vec2 point;
  int drawIndex = 0;
  std::vector<Clip> clips;
  std::vector<RaycastResult> hits;

  bool InsideClips() const {
    return std::all_of(clips.begin(), clips.end(), [&](const Clip& c) { return Hits(c.world, c.rect, point); });
  }

  void Visit(SceneObject& o, const SceneObject& rootObject, const Mat4& parentWorld, const Vec2& parentSize,
             int sortingOrder, bool raysAllowed) {
    if (!o.activeInHierarchy()) return;
    const Transform& t = o.transform();
    Mat4 world = parentWorld * math::TRS(t.localPosition(), t.localRotation(), t.localScale());
    RectTransform* rt = nullptr;
    bool mask = false;
    bool drawn = false;
    // Told apart by registered type: far cheaper than casts across the engine's shared library.
    for (const auto& c : o.components()) {
      Component* comp = c.get();
      const TypeInfo* type = comp->type();
      if (type == RectTransform::StaticType()) {
        if (!rt) rt = static_cast<RectTransform*>(comp);
      } else if (type == Canvas::StaticType()) {
        auto* canvas = static_cast<Canvas*>(comp);
        if (&o != &rootObject && canvas->enabled() && canvas->overrideSorting()) sortingOrder = canvas->sortingOrder();
      } else if (type == CanvasGroup::StaticType()) {
        auto* g = static_cast<CanvasGroup*>(comp);
        if (g->enabled()) raysAllowed = (g->ignoreParentGroups() || raysAllowed) && g->blocksRaycasts();
      } else if (type == RectMask2D::StaticType()) {
        mask = mask || static_cast<RectMask2D*>(comp)->enabled();
      } else if (type->IsA(Graphic::StaticType())) {
        drawn = true;
      }
    }
    Rect rect = rt ? LocalRect(*rt, parentSize) : Rect();
    for (const auto& c : o.components()) {
      if (!drawn || !c->type()->IsA(Graphic::StaticType())) continue;
      auto* g = static_cast<Graphic*>(c.get());
      if (!g->isActiveAndEnabled()) continue;
      int depth = drawIndex++;
      if (!raysAllowed || !g->raycastTarget() || !rt) continue;
      if (!Hits(world, rect, point) || !InsideClips()) continue;
      RaycastResult r;
      r.object = &o;
      r.graphic = g;
      r.sortingOrder = sortingOrder;
      r.depth = depth;
      r.screenPosition = point;
      hits.push_back(r);
    }
    bool clipped = mask && rt;
    if (clipped) clips.push_back({world, rect});
    // Below an object without a rectangle, children are laid out against a zero-size parent.
    Vec2 size = rt ? rect.size() : Vec2(0.0f);
    for (size_t i = 0; i < o.children().size(); ++i)
      Visit(*o.children()[i], rootObject, world, size, sortingOrder, raysAllowed);
    if (clipped) clips.pop_back();
  }
};

}  // namespace

void RaycastCanvases(World& world, const Vec2& screenPoint, std::vector<RaycastResult>& out) {
  out.clear();
  Walk walk;
  walk.point = screenPoint;
  for (Canvas* c : EventSystem::Of(world).canvases()) {
    if (!c->isRootCanvas()) continue;
    c->UpdateRootRect();
    SceneObject& o = c->sceneObject();
    SceneObject* parent = o.parent();
    bool raysAllowed = !parent || CanvasGroup::AllowsRaycasts(*parent);
    Mat4 parentWorld = parent ? parent->transform().localToWorldMatrix() : Mat4(1.0f);
    RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    walk.Visit(o, o, parentWorld, parentRect ? parentRect->size() : Vec2(0.0f), c->sortingOrder(), raysAllowed);
  }
  out = std::move(walk.hits);
  std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
  });
  for (size_t i = 0; i < out.size(); ++i) out[i].index = static_cast<int>(i);
}

}  // namespace engine
