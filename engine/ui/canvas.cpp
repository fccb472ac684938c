/*
 * Fits a root canvas to the screen when it is enabled, when its scale factor is set and when an
 * update is forced. Enabled canvases are registered with their world's event system, whose list
 * the forced update walks. Nested canvases are recognised by searching the parents and keep their
 * own rectangles.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Accepts null, so a lookup's result can be passed straight in.
bool IsCanvasOn(const Canvas* c) { return c && c->enabled(); }
}  // namespace

void Canvas::OnEnable() {
  EventSystem::Of(world()).AddCanvas(*this);  // a canvas on screen takes pointer input
  UpdateRootRect();
}

void Canvas::OnDisable() {
  EventSystem::Of(world()).RemoveCanvas(*this);
}

void Canvas::setScaleFactor(float f) {
  // The floor keeps the division in UpdateRootRect away from zero; 0 or a negative factor becomes
  // 0.0001.
  scaleFactor_ = std::max(f, 1e-4f);
  UpdateRootRect();
}

// The search starts on the object itself, so the nearest enabled canvas may be its own.
Canvas* Canvas::Of(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (IsCanvasOn(c)) return c;
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  if (!attached()) return false;
  SceneObject* p = sceneObject().parent();
  // Starts at the parent so the canvas cannot find itself; a disabled canvas above does not count.
  return !p || Of(*p) == nullptr;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Climbs to the top without stopping, so the highest enabled canvas wins, or this one if none is
  // above.
  for (SceneObject* p = attached() ? sceneObject().parent() : nullptr; p; p = p->parent())
    if (Canvas* c = p->GetComponent<Canvas>(); IsCanvasOn(c)) root = c;
  return root;
}

void Canvas::UpdateRootRect() {
  if (!attached() || !isRootCanvas()) return;
  RectTransform& rt = RectTransform::Of(sceneObject());
  Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // A 1920 by 1080 screen at factor 2 gives a size of 960 by 540, which the scale below doubles to
  // cover the screen again, centred at (960, 540).
  Vec2 size = screen / scaleFactor_;
  // Each setter runs only when its value differs, so repeating the update on an unchanged screen
  // writes nothing.
  if (rt.anchorMin() != Vec2(0.0f) || rt.anchorMax() != Vec2(0.0f)) rt.setAnchors(Vec2(0.0f), Vec2(0.0f));
  if (rt.pivot() != Vec2(0.5f)) rt.setPivot(Vec2(0.5f));
  if (rt.sizeDelta() != size) rt.setSizeDelta(size);
  Transform& t = transform();
  Vec3 scale(scaleFactor_, scaleFactor_, 1.0f);
  if (t.localScale() != scale) t.setLocalScale(scale);
  Vec3 centre(screen * 0.5f, 0.0f);
  if (t.position() != centre) t.setPosition(centre);
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : EventSystem::current().canvases()) c->UpdateRootRect();
}

void Canvas::Bind(TypeBuilder<Canvas>& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder_);
  t.Field("overrideSorting", &Canvas::overrideSorting_);
  t.Field("scaleFactor", &Canvas::scaleFactor_);
  t.Method("UpdateRootRect", &Canvas::UpdateRootRect);
}

SKATE_REGISTER_TYPE(Canvas)

}  // namespace engine
