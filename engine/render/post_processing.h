#pragma once
// Post-processing volumes. A profile is an asset holding overrides (motion blur, ...); a volume puts a
// profile into effect with a weight and a priority. Global volumes reach every camera: each frame the
// render pipeline blends them, lowest priority first, each moving the value toward its own override
// by its weight. Volumes that are not global would need a shape to stand in; they are not blended.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/behaviour.h"

namespace engine {

class World;

// One override of a profile; switched off it takes no part in the blend.
class VolumeComponent : public DataAsset {
  SKATE_TYPE(VolumeComponent, DataAsset)

 public:
  bool active = true;

  static void Bind(TypeBuilder<VolumeComponent>& t);
};

class MotionBlur : public VolumeComponent {
  SKATE_TYPE(MotionBlur, VolumeComponent)

 public:
  float intensity() const;
  void setIntensity(float v) { intensity_ = v; }  // used within [0, 1]

  static void Bind(TypeBuilder<MotionBlur>& t);

 private:
  float intensity_ = 0.0f;
};

class VolumeProfile : public DataAsset {
  SKATE_TYPE(VolumeProfile, DataAsset)

 public:
  std::vector<Ref<VolumeComponent>> components;

  // The first override of that kind, or nullptr.
  template <class T>
  T* TryGet() const {
    for (const Ref<VolumeComponent>& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // A new override of that kind, kept by the world's asset store and added to the profile.
  template <class T>
  T& Add(World& world) {
    T& made = static_cast<T&>(Keep(world, std::make_unique<T>()));
    components.emplace_back(&made);
    return made;
  }

  static VolumeProfile& Create(World& world, std::string name);
  static void Bind(TypeBuilder<VolumeProfile>& t);

 private:
  static VolumeComponent& Keep(World& world, std::unique_ptr<VolumeComponent> c);
};

class Volume : public Behaviour {
  SKATE_TYPE(Volume, Behaviour)

 public:
  bool isGlobal = true;
  float weight = 1.0f;  // 0..1
  float priority = 0.0f;
  Ref<VolumeProfile> profile;

  // The enabled volumes of the running world, in the order they were enabled.
  static std::vector<Volume*> active();

  static void Bind(TypeBuilder<Volume>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// What the blended volumes give the cameras this frame.
struct PostProcessState {
  float motionBlurIntensity = 0.0f;  // 0..1
};

PostProcessState EvaluateVolumes();

}  // namespace engine
