#pragma once
// The base of everything drawn: an on/off switch, world-space bounds, the materials it draws with
// and its place in the scene's lightmaps. What a subclass draws decides its bounds.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/bounds.h"
#include "engine/render/material.h"

namespace engine {

class Renderer : public Behaviour {
  SKATE_TYPE(Renderer, Behaviour)

 public:
  // Lightmap index of a renderer that uses no lightmap.
  static constexpr int kNoLightmap = -1;

  std::vector<Ref<Material>> sharedMaterials;
  int lightmapIndex = kNoLightmap;
  Vec4 lightmapScaleOffset{1, 1, 0, 0};  // scale x, y and offset x, y into the lightmap

  Material* sharedMaterial() const;
  void setSharedMaterial(Material* m);  // replaces the first slot (making one when there is none)
  // This renderer's own copy of its first material, made on first use and put in the first slot;
  // later calls return the same copy. nullptr when it has no material. Copies are freed with it.
  Material* material();
  // Own copies of every slot, made as for material().
  std::vector<Material*> materials();

  // Axis-aligned box around what it draws, in world space.
  virtual Bounds bounds() const;
  // The same in the object's own space (zero size at its origin when it draws nothing).
  virtual Bounds localBounds() const { return Bounds(); }
  // Switched on, on an active object, and meeting the view volume of an enabled camera.
  bool isVisible() const;

  static void Bind(TypeBuilder<Renderer>& t);

 protected:
  void OnDestroy() override;

 private:
  Material* InstanceAt(size_t slot);
  std::vector<Ref<Material>> instances_;  // by slot: the copies this renderer made
};

// The world-space box around a local box carried by a transform (rotation and scale included).
Bounds TransformBounds(const Mat4& localToWorld, const Bounds& local);

}  // namespace engine
