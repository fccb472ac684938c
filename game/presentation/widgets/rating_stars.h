#pragma once
// A row of rating stars built from a star template: `starCount` copies laid out side by side (each
// standing `verticalSpacing` lower than the one before), of which the first `rating` show their lit
// part. A star is the template's tree: a background child named `bgName` holding the lit part named
// `valueName` (names compared ignoring case). The row is the object's children: a rebuild replaces
// every child with fresh copies.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_macros.h"

namespace skate {

class RatingStars : public engine::Behaviour {
  SKATE_TYPE(RatingStars, engine::Behaviour)

 public:
  enum class Alignment { Left = 0, Center = 1, Right = 2 };

  int rating = 0;  // lit stars, at least 0
  std::string bgName = "bg";
  std::string valueName = "value";
  // The star copied: a scene object or a template.
  engine::Ref<engine::Object> prototypeStar;
  int starCount = 5;               // at least 1
  float horizontalSpacing = 10;    // gap between stars
  float verticalSpacing = 0;       // drop of each star below the one before it
  bool fixWidth = true;            // share totalWidth between the stars instead of the template's width
  float totalWidth = 500;          // row width with fixWidth
  Alignment alignment = Alignment::Left;  // where the row stands relative to the object's origin

  void SetRating(int newRating);  // clamped to [0, starCount]
  void SetStarCount(int count);   // at least 1; rebuilds the row
  void SetSpacing(float horizontal, float vertical);
  void SetTotalWidth(float width);  // at least 1
  void SetAlignment(Alignment align);
  void SetFixWidth(bool enable);
  // Rebuilds the row, lights it and lays it out.
  void RefreshLayout();

  // The row's parts, as the operations above use them.
  void RegenerateStars();
  void UpdateStarPositions();
  void ApplyRating();
  // The first direct child whose name equals `name` ignoring case; nothing for an empty name.
  static engine::SceneObject* FindChildIgnoreCase(const engine::SceneObject& parent, const std::string& name);

  static void Bind(engine::TypeBuilder<RatingStars>& t);

 private:
  engine::SceneObject* PrototypeRoot() const;
  float NaturalStarWidth() const;

  // The settings last applied; kept for the authoring tools, nothing reads them while running.
  int _lastRating = -1;
  int _lastCount = -1;
  float _lastHSpacing = -1;
  float _lastVSpacing = -1;
  float _lastTotalWidth = -1;
  Alignment _lastAlign = Alignment::Left;
  bool _lastFixWidth = false;
};

SKATE_DECLARE_ENUM(RatingStars::Alignment)

}  // namespace skate
