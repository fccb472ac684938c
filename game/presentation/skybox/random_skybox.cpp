/*
 * Two entry points, one random and one by index, share Apply, which checks the slot, remembers the
 * material, puts it on the render settings and logs its name. They differ in how the index is
 * chosen and in the log prefix. The static reference is claimed at creation.
 */
#include "game/presentation/skybox/random_skybox.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/render_settings.h"

namespace skate {

namespace {
constexpr const char* kNoSkyboxes = "❌ Chưa có skybox nào trong danh sách!";
constexpr const char* kBadIndex = "❌ Index skybox không hợp lệ!";
}  // namespace

void RandomSkybox::OnCreate() {
  if (instance && instance.get() != this) {
    world().Destroy(&sceneObject());
    // Leaving here keeps the duplicate from taking over the reference while its object is being
    // destroyed.
    return;
  }
  instance = this;
}

void RandomSkybox::ChangeSkyboxRandom() {
  // An empty list has no index to draw, and gets its own warning instead of the one for a bad
  // index.
  if (skyboxes.empty()) {
    engine::Log::Warning(kNoSkyboxes, this);
    return;
  }
  // The sky now showing is not excluded, so the same one may be drawn again. Drawing an empty slot
  // leaves the current sky in place.
  Apply(engine::Random::Shared().Range(0, static_cast<int>(skyboxes.size())), "🌌 Skybox đổi sang: ");
}

void RandomSkybox::SetSkyboxByIndex(int index) { Apply(index, "🌇 Skybox đặt sang: "); }

// The bounds are tested before the slot, so the list is read only at a valid index.
bool RandomSkybox::Apply(int index, const char* logPrefix) {
  // An empty slot in the list is no sky to put up: it is refused like an index outside the list.
  if (index < 0 || index >= static_cast<int>(skyboxes.size()) || !skyboxes[static_cast<size_t>(index)]) {
    engine::Log::Warning(kBadIndex, this);
    return false;
  }
  engine::Material* sky = skyboxes[static_cast<size_t>(index)].get();
  currentSkybox = sky;
  engine::RenderSettings::setSkybox(sky);
  // Must follow setSkybox, since it refreshes the lighting from the sky then in place.
  engine::RenderSettings::UpdateEnvironment();
  engine::Log::Info(logPrefix + sky->name(), this);
  return true;
}

void RandomSkybox::Bind(engine::TypeBuilder<RandomSkybox>& t) {
  t.Field("skyboxes", &Self::skyboxes);
  t.Field("currentSkybox", &Self::currentSkybox).Private();
  t.Method("ChangeSkyboxRandom", &Self::ChangeSkyboxRandom);
  t.Method("SetSkyboxByIndex", &Self::SetSkyboxByIndex, {"index"});
  t.Method("GetCurrentSkybox", &Self::GetCurrentSkybox);
}

SKATE_REGISTER_TYPE(RandomSkybox)

}  // namespace skate
