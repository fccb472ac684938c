/*
 * Builds a row of star copies from a prototype, lays them out and switches their value objects to
 * show a rating. The row's children are the shared state: RegenerateStars replaces them,
 * UpdateStarPositions places and sizes them, and ApplyRating turns the first ones on. The setters
 * store a value and then run just the steps it affects. New copies do not reflect the rating until
 * ApplyRating runs, so it has to follow RegenerateStars. Inside a star, the background is looked
 * up by bgName and the value object below it by valueName, both ignoring case.
 */
#include "game/presentation/widgets/rating_stars.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/rect_transform.h"

namespace skate {

SKATE_DEFINE_ENUM_NAMED(RatingStars::Alignment, "RatingStars::Alignment", Left, Center, Right)

namespace {

constexpr float kDefaultStarWidth = 100;  // when the template has no measurable background

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  // Sizes are compared first because std::equal reads as many characters from b as a has. The
  // casts matter too: tolower is undefined for a negative char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void SetWidth(engine::SceneObject* o, float width) {
  if (!o) return;
  if (auto* rt = o->GetComponent<engine::RectTransform>())
    rt->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, width);
}

}  // namespace

// Looks at direct children only and returns the first match; an empty name matches nothing.
engine::SceneObject* RatingStars::FindChildIgnoreCase(const engine::SceneObject& parent, const std::string& name) {
  if (name.empty()) return nullptr;
  for (const auto& child : parent.children())
    if (EqualsIgnoreCase(child->name(), name)) return child.get();
  return nullptr;
}

// The prototype may be a scene object or a template. Null means it is unset or of another kind.
engine::SceneObject* RatingStars::PrototypeRoot() const {
  engine::Object* p = prototypeStar.get();
  if (auto* o = dynamic_cast<engine::SceneObject*>(p)) return o;
  if (auto* t = dynamic_cast<engine::Template*>(p)) return &t->root();
  return nullptr;
}

void RatingStars::SetRating(int newRating) {
  // With 5 stars, a rating of 7 is stored as 5 and -1 as 0.
  rating = engine::math::Clamp(newRating, 0, starCount);
  ApplyRating();
}

void RatingStars::SetStarCount(int count) {
  // At least one star remains. The stored rating is not lowered: a rating of 4 lights all of 3
  // stars, and lights 4 again once the count goes back to 5.
  starCount = std::max(1, count);
  RegenerateStars();
  ApplyRating();
}

void RatingStars::SetSpacing(float horizontal, float vertical) {
  horizontalSpacing = horizontal;
  verticalSpacing = vertical;
  UpdateStarPositions();
}

void RatingStars::SetTotalWidth(float width) {
  totalWidth = std::max(1.0f, width);
  UpdateStarPositions();
}

void RatingStars::SetAlignment(Alignment align) {
  alignment = align;
  UpdateStarPositions();
}

void RatingStars::SetFixWidth(bool enable) {
  fixWidth = enable;
  UpdateStarPositions();
}

void RatingStars::RefreshLayout() {
  RegenerateStars();
  ApplyRating();
  // RegenerateStars returns early without a prototype, so this call is what lays out children that
  // were already in the row.
  UpdateStarPositions();
}

void RatingStars::RegenerateStars() {
  // Tested before anything is destroyed, so a row without a usable prototype keeps its present
  // children.
  if (!PrototypeRoot()) return;
  engine::SceneObject& row = sceneObject();
  // Runs from the last child to the first, so the remaining indices stay valid. The removal is
  // immediate because the layout and rating steps walk the row's children right afterwards and
  // must find only the new stars.
  for (int i = row.childCount(); i-- > 0;) world().DestroyImmediate(row.child(i));
  _lastCount = starCount;
  // A prototype kept inside the row went with the old stars.
  engine::Object* prototype = prototypeStar.get();
  if (!prototype) {
    engine::Log::Error(fmt::format("RatingStars '{}': prototypeStar was a child of the row and went with the old stars.",
                                   name()),
                       this);
    return;
  }
  for (int n = 1; n <= starCount; ++n) {
    engine::SceneObject* copy = nullptr;
    // PrototypeRoot accepted only a template or a scene object, so whatever is not a template can
    // be cast without a check.
    if (auto* t = dynamic_cast<engine::Template*>(prototype))
      copy = &world().Instantiate(*t, &row);
    else
      copy = &world().Instantiate(*static_cast<engine::SceneObject*>(prototype), &row);
    copy->setName(fmt::format("Star_{}", n));
    copy->transform().setLocalRotation(engine::math::kIdentity);
    copy->transform().setLocalScale(engine::math::kOne);
  }
  UpdateStarPositions();
}

float RatingStars::NaturalStarWidth() const {
  engine::SceneObject* root = PrototypeRoot();
  engine::SceneObject* bg = root ? FindChildIgnoreCase(*root, bgName) : nullptr;
  auto* rt = bg ? bg->GetComponent<engine::RectTransform>() : nullptr;
  // Measured on the prototype and not on the copies, whose backgrounds UpdateStarPositions
  // resizes.
  return rt ? rt->rect().width : kDefaultStarWidth;
}

void RatingStars::UpdateStarPositions() {
  if (starCount <= 0) return;
  float gaps = horizontalSpacing * static_cast<float>(starCount - 1);
  float rowWidth = 0;
  float starWidth = 0;
  if (fixWidth) {
    rowWidth = totalWidth;
    // The gaps come off the total first: 5 stars in 500 with a spacing of 10 leave 460, or 92
    // each. The minimum of 1 keeps the width positive when the gaps use up the whole total.
    starWidth = std::max(1.0f, totalWidth - gaps) / static_cast<float>(starCount);
  } else {
    starWidth = NaturalStarWidth();
    rowWidth = starWidth * static_cast<float>(starCount) + gaps;
  }
  // This is the left edge of the first star. Left starts the row at the origin, Right ends it
  // there, and Center puts half on either side, so a row of 500 starts at -250.
  float x = alignment == Alignment::Right ? -rowWidth : alignment == Alignment::Center ? -rowWidth / 2 : 0.0f;

  engine::SceneObject& row = sceneObject();
  for (int i = 0; i < row.childCount(); ++i) {
    engine::SceneObject* star = row.child(i);
    // The position is the star's centre, hence the half width: from -250 with a width of 92 the
    // first star sits at -204. Each further star also drops by verticalSpacing, so a spacing of 10
    // puts the third at -20.
    star->transform().setLocalPosition(engine::Vec3(x + starWidth / 2, verticalSpacing * static_cast<float>(-i), 0));
    // A star without a matching background is still placed and takes up its width; only the
    // resizing is skipped.
    if (engine::SceneObject* bg = FindChildIgnoreCase(*star, bgName)) {
      SetWidth(bg, starWidth);
      SetWidth(FindChildIgnoreCase(*bg, valueName), starWidth);
    }
    x += starWidth + horizontalSpacing;
  }
  _lastHSpacing = horizontalSpacing;
  _lastVSpacing = verticalSpacing;
  _lastTotalWidth = totalWidth;
  _lastAlign = alignment;
  _lastFixWidth = fixWidth;
}

void RatingStars::ApplyRating() {
  engine::SceneObject& row = sceneObject();
  // Limited to the children really present, in a local value, so the stored rating is left alone.
  int lit = engine::math::Clamp(rating, 0, row.childCount());
  for (int i = 0; i < row.childCount(); ++i) {
    engine::SceneObject* bg = FindChildIgnoreCase(*row.child(i), bgName);
    engine::SceneObject* value = bg ? FindChildIgnoreCase(*bg, valueName) : nullptr;
    // A star without a value object still counts by its index: with a rating of 3 and none on the
    // second star, only the first and third light up.
    if (!value) continue;
    bool on = i < lit;
    if (value->activeSelf() != on) value->SetActive(on);
  }
  _lastRating = rating;
}

void RatingStars::Bind(engine::TypeBuilder<RatingStars>& t) {
  t.Field("rating", &RatingStars::rating).Header("Cấu hình Rating");
  t.Field("bgName", &RatingStars::bgName);
  t.Field("valueName", &RatingStars::valueName);
  t.Field("prototypeStar", &RatingStars::prototypeStar).Header("Sinh sao tự động");
  t.Field("starCount", &RatingStars::starCount);
  t.Field("horizontalSpacing", &RatingStars::horizontalSpacing);
  t.Field("verticalSpacing", &RatingStars::verticalSpacing);
  t.Field("fixWidth", &RatingStars::fixWidth).Header("Bố cục & Căn chỉnh");
  t.Field("totalWidth", &RatingStars::totalWidth);
  t.Field("alignment", &RatingStars::alignment);
  t.Field("_lastRating", &RatingStars::_lastRating).Private();
  t.Field("_lastCount", &RatingStars::_lastCount).Private();
  t.Field("_lastHSpacing", &RatingStars::_lastHSpacing).Private();
  t.Field("_lastVSpacing", &RatingStars::_lastVSpacing).Private();
  t.Field("_lastTotalWidth", &RatingStars::_lastTotalWidth).Private();
  t.Field("_lastAlign", &RatingStars::_lastAlign).Private();
  t.Field("_lastFixWidth", &RatingStars::_lastFixWidth).Private();
  t.Method("SetRating", &RatingStars::SetRating, {"newRating"});
  t.Method("SetStarCount", &RatingStars::SetStarCount, {"count"});
  t.Method("SetSpacing", &RatingStars::SetSpacing, {"h", "v"});
  t.Method("SetTotalWidth", &RatingStars::SetTotalWidth, {"width"});
  t.Method("SetAlignment", &RatingStars::SetAlignment, {"align"});
  t.Method("SetFixWidth", &RatingStars::SetFixWidth, {"enable"});
  t.Method("RefreshLayout", &RatingStars::RefreshLayout);
}

SKATE_REGISTER_TYPE(RatingStars)

}  // namespace skate
