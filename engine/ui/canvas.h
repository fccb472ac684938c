#pragma once
// A canvas: the root of a user-interface tree drawn over the screen. A root canvas (one without an
// enabled canvas above it) spans the whole screen: its rectangle is the screen's size divided by its
// scale factor, centred on the screen, so world units below it are screen pixels times the scale.
// A nested canvas that overrides sorting draws (and takes pointer rays) in its own sorting order.

#include "engine/core/behaviour.h"

namespace engine {

class RectTransform;

class Canvas final : public Behaviour {
  SKATE_TYPE(Canvas, Behaviour)

 public:
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void setOverrideSorting(bool on) { overrideSorting_ = on; }
  float scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(float f);

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The nearest enabled canvas on the object or above it.
  static Canvas* Of(const SceneObject& object);

  // Gives a root canvas the screen's size and place; nothing for nested canvases.
  void UpdateRootRect();
  // Brings every root canvas of the running world up to the screen at once.
  static void ForceUpdateCanvases();

  static void Bind(TypeBuilder<Canvas>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override { UpdateRootRect(); }  // follows a screen that turned or resized

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1;  // screen pixels per canvas unit
};

}  // namespace engine
