/*
 * Computes rectangles on demand from size delta, anchors and the parent's rectangle, recursing up
 * the parents instead of caching. The setters for anchors, pivot and size delta go through
 * ChangeKeepingPositions, which snapshots the subtree, applies the change, writes the anchored
 * positions back and then notifies resized rectangles. While the component is not attached there
 * is no transform or parent to consult, so those setters just store their values.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(RectAxis, Horizontal, Vertical)

namespace {
struct Kept {
  RectTransform* rect;
  Vec2 anchoredPosition;
  Vec2 size;
};
// Self first, then descendants in tree order; below an object without a rectangle nothing follows it.
void CollectLayout(RectTransform& rt, std::vector<Kept>& out) {
  out.push_back({&rt, rt.anchoredPosition(), rt.size()});
  for (const auto& child : rt.sceneObject().children())
    if (auto* c = child->GetComponent<RectTransform>()) CollectLayout(*c, out);
}
}  // namespace

RectTransform& RectTransform::Of(SceneObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

// The transform stores a local position, so when the anchor reference moves, the old anchored
// position has to be written back. In a centred parent 100 high, a child anchored to the top has
// its reference at 50; if the parent grows to 200 the reference is at 100, and a child at anchored
// -10 goes from local 40 to 90.
template <class F>
void RectTransform::ChangeKeepingPositions(F change) {
  if (!attached()) {
    change();
    return;
  }
  std::vector<Kept> kept;
  CollectLayout(*this, kept);
  change();
  for (const Kept& k : kept) k.rect->setAnchoredPosition(k.anchoredPosition);
  // Listeners run once the whole subtree is consistent. One may destroy a rectangle still in the
  // list, hence the Refs and the test before each Raise.
  std::vector<Ref<RectTransform>> resized;
  for (const Kept& k : kept)
    if (k.rect->size() != k.size) resized.emplace_back(k.rect);
  for (const Ref<RectTransform>& r : resized)
    if (r) r->dimensionsChanged.Raise();
}

void RectTransform::setAnchorMin(const Vec2& v) { ChangeKeepingPositions([&] { anchorMin_ = v; }); }
void RectTransform::setAnchorMax(const Vec2& v) { ChangeKeepingPositions([&] { anchorMax_ = v; }); }
void RectTransform::setAnchors(const Vec2& min, const Vec2& max) {
  ChangeKeepingPositions([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::setPivot(const Vec2& v) { ChangeKeepingPositions([&] { pivot_ = v; }); }
void RectTransform::setSizeDelta(const Vec2& v) { ChangeKeepingPositions([&] { sizeDelta_ = v; }); }

RectTransform* RectTransform::parentRect() const {
  SceneObject* p = attached() ? sceneObject().parent() : nullptr;
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

// Under a parent 400 wide, anchors 0 to 1 and a size delta of -20 give a width of 380, spanning
// -190 to 190 at pivot 0.5. Without a parent rectangle the size is the size delta alone.
Rect RectTransform::rect() const {
  Vec2 parentSize(0.0f);
  if (RectTransform* p = parentRect()) parentSize = p->rect().size();
  Vec2 size = sizeDelta_ + parentSize * (anchorMax_ - anchorMin_);
  return Rect(-pivot_ * size, size);
}

Vec2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return Vec2(0.0f);
  Rect pr = p->rect();
  return pr.min() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Vec2 RectTransform::anchoredPosition() const {
  if (!attached()) return Vec2(0.0f);
  return Vec2(transform().localPosition()) - AnchorReference();
}

void RectTransform::setAnchoredPosition(const Vec2& p) {
  if (!attached()) return;
  Vec3 local = transform().localPosition();
  Vec2 target = AnchorReference() + p;
  if (local.x != target.x || local.y != target.y) transform().setLocalPosition(Vec3(target, local.z));
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }
void RectTransform::setOffsetMin(const Vec2& v) {
  // Size and pivot change together so that the upper-right corner stays put. With size delta 100,
  // pivot 0.5 and position 0, moving the corner from -50 to -30 gives position 10 and size delta
  // 80, which leaves the other corner at 50.
  Vec2 delta = v - offsetMin();
  Vec2 position = anchoredPosition() + delta * (Vec2(1.0f) - pivot_);
  setSizeDelta(sizeDelta_ - delta);
  setAnchoredPosition(position);
}
void RectTransform::setOffsetMax(const Vec2& v) {
  Vec2 delta = v - offsetMax();
  Vec2 position = anchoredPosition() + delta * pivot_;
  setSizeDelta(sizeDelta_ + delta);
  setAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int i = static_cast<int>(axis);
  Vec2 parentSize(0.0f);
  if (RectTransform* p = parentRect()) parentSize = p->rect().size();
  Vec2 delta = sizeDelta_;
  // This is the size formula of rect() solved for the size delta: 300 wanted under a parent 400
  // wide with anchors 0 to 1 gives -100.
  delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
  setSizeDelta(delta);
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  std::array<Vec3, 4> c{Vec3(r.xMin(), r.yMin(), 0), Vec3(r.xMin(), r.yMax(), 0), Vec3(r.xMax(), r.yMax(), 0),
                        Vec3(r.xMax(), r.yMin(), 0)};
  if (!attached()) return c;
  for (Vec3& p : c) p = transform().TransformPoint(p);
  return c;
}

std::optional<Vec2> RectTransform::ScreenPointToLocal(const Vec2& screenPoint) const {
  if (!attached()) return std::nullopt;
  const Transform& t = transform();
  Vec3 normal = t.forward();
  if (std::fabs(normal.z) < 1e-6f) return std::nullopt;
  Vec3 origin(screenPoint, 0.0f);
  // Solves for the z travel that puts the ray on the plane; the edge-on test above keeps this from
  // dividing by nearly zero.
  float along = glm::dot(t.position() - origin, normal) / normal.z;
  Vec3 local = t.InverseTransformPoint(origin + Vec3(0, 0, along));
  return Vec2(local);
}

bool RectTransform::ContainsScreenPoint(const Vec2& screenPoint) const {
  std::optional<Vec2> local = ScreenPointToLocal(screenPoint);
  return local && rect().Contains(*local);
}

void RectTransform::Bind(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin_);
  t.Field("anchorMax", &RectTransform::anchorMax_);
  t.Field("pivot", &RectTransform::pivot_);
  t.Field("sizeDelta", &RectTransform::sizeDelta_);
  // Bound through its accessors because no field stores it: the value is derived from the
  // transform.
  t.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
  t.Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors, {"axis", "size"});
  t.Event("dimensionsChanged", &RectTransform::dimensionsChanged);
}

SKATE_REGISTER_TYPE(RectTransform)

}  // namespace engine
