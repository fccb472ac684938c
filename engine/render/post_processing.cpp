/*
 * Blends the enabled volumes of the current world into one PostProcessState. A volume joins the
 * world's list when enabled and leaves it when disabled, and EvaluateVolumes starts from defaults
 * and reads that list again at each call, so nothing of one blend carries into the next. Profiles
 * and overrides are handed to the world's asset store and referred to from here.
 */
#include "engine/render/post_processing.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

struct VolumeList : WorldExtension {
  std::vector<Ref<Volume>> enabled;
};

}  // namespace

float MotionBlur::intensity() const { return math::Clamp01(intensity_); }

VolumeProfile& VolumeProfile::Create(World& world, std::string name) {
  auto p = std::make_unique<VolumeProfile>();
  p->setName(std::move(name));
  // The reference has to come from what Keep returns, as p is empty after the move.
  return static_cast<VolumeProfile&>(*world.assets().Keep(std::move(p)));
}

VolumeComponent& VolumeProfile::Keep(World& world, std::unique_ptr<VolumeComponent> c) {
  return static_cast<VolumeComponent&>(*world.assets().Keep(std::move(c)));
}

std::vector<Volume*> Volume::active() {
  std::vector<Volume*> out;
  if (World* w = World::CurrentOrNull())
    for (const Ref<Volume>& v : w->extension<VolumeList>().enabled)
      if (v) out.push_back(v.get());
  return out;
}

void Volume::OnEnable() { world().extension<VolumeList>().enabled.push_back(Ref<Volume>(this)); }
void Volume::OnDisable() {
  // Entries whose volume no longer exists are swept out in the same pass.
  std::erase_if(world().extension<VolumeList>().enabled, [this](const Ref<Volume>& v) { return v.get() == this || !v; });
}

PostProcessState EvaluateVolumes() {
  std::vector<Volume*> volumes = Volume::active();
  // A stable sort keeps volumes of equal priority in the order they were enabled, so the one
  // enabled last is blended last.
  std::stable_sort(volumes.begin(), volumes.end(), [](const Volume* a, const Volume* b) { return a->priority < b->priority; });
  PostProcessState state;
  for (const Volume* v : volumes) {
    if (!v->isGlobal || !v->profile) continue;
    MotionBlur* blur = v->profile->TryGet<MotionBlur>();
    if (!blur || !blur->active) continue;
    // From 0, a volume of intensity 0.8 and weight 1 gives 0.8; a later one of 0.2 and weight 0.5
    // then brings it to 0.5.
    state.motionBlurIntensity = math::Lerp(state.motionBlurIntensity, blur->intensity(), v->weight);
  }
  return state;
}

void VolumeComponent::Bind(TypeBuilder<VolumeComponent>& t) { t.Field("active", &VolumeComponent::active); }

void MotionBlur::Bind(TypeBuilder<MotionBlur>& t) {
  t.Field("intensity", &MotionBlur::intensity_).Range(0.0f, 1.0f);
}

void VolumeProfile::Bind(TypeBuilder<VolumeProfile>& t) { t.Field("components", &VolumeProfile::components); }

void Volume::Bind(TypeBuilder<Volume>& t) {
  t.Field("isGlobal", &Volume::isGlobal);
  t.Field("weight", &Volume::weight).Range(0.0f, 1.0f);
  t.Field("priority", &Volume::priority);
  t.Field("profile", &Volume::profile);
}

SKATE_REGISTER_TYPE(VolumeComponent)
SKATE_REGISTER_TYPE(MotionBlur)
SKATE_REGISTER_TYPE(VolumeProfile)
SKATE_REGISTER_TYPE(Volume)

}  // namespace engine
