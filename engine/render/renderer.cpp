/*
 * Gives renderers their materials, world bounds and visibility. Reading material() or materials()
 * swaps a shared material for a private copy, which the renderer keeps track of and destroys with
 * itself; sharedMaterial() makes no copy. Visibility tests the world bounds against the cameras.
 */
#include "engine/render/renderer.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"

namespace engine {

// Encloses all eight transformed corners, since a rotation can make any of them the outermost. The
// bits of i pick the corner: 5 is binary 101, giving hi.x, lo.y and hi.z.
Bounds TransformBounds(const Mat4& m, const Bounds& local) {
  Vec3 lo = local.min(), hi = local.max();
  Bounds out(math::TransformPoint(m, lo), Vec3(0.0f));
  for (int i = 1; i < 8; ++i) {
    Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    out.Encapsulate(math::TransformPoint(m, corner));
  }
  return out;
}

Material* Renderer::sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get(); }

void Renderer::setSharedMaterial(Material* m) {
  if (sharedMaterials.empty())
    sharedMaterials.emplace_back(m);
  else
    sharedMaterials[0] = m;
}

// The slot must exist in sharedMaterials, which both callers ensure. The copy takes the shared
// material's place there, so the next call finds it and makes no second one.
Material* Renderer::InstanceAt(size_t slot) {
  Material* shared = sharedMaterials[slot].get();
  if (!shared) return nullptr;
  if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
  if (instances_[slot] == shared) return shared;  // already this renderer's own copy
  Material& copy = world().InstantiateAsset(*shared);
  copy.setName(shared->name() + " (Instance)");
  instances_[slot] = &copy;
  sharedMaterials[slot] = &copy;
  return &copy;
}

Material* Renderer::material() { return sharedMaterials.empty() ? nullptr : InstanceAt(0); }

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  out.reserve(sharedMaterials.size());
  for (size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(InstanceAt(i));
  return out;
}

void Renderer::OnDestroy() {
  // Destroys just the copies made by InstanceAt; the materials they were copied from are left
  // alone.
  for (const Ref<Material>& m : instances_)
    if (m) world().Destroy(m.get());
  instances_.clear();
}

Bounds Renderer::bounds() const { return TransformBounds(transform().localToWorldMatrix(), localBounds()); }

bool Renderer::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  Bounds b = bounds();
  for (Camera* c : Camera::allCameras())
    if (c->IsVisible(b)) return true;
  return false;
}

void Renderer::Bind(TypeBuilder<Renderer>& t) {
  t.Field("sharedMaterials", &Renderer::sharedMaterials);
  t.Field("lightmapIndex", &Renderer::lightmapIndex);
  t.Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset);
  t.Property("isVisible", &Renderer::isVisible);
}

SKATE_REGISTER_TYPE(Renderer)

}  // namespace engine
