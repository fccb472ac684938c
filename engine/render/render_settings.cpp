/*
 * Stores the sky and ambient light of the current world in one extension, which the static
 * accessors read and write directly. A setter changes its stored value and nothing else. To have a
 * new sky taken up as the environment's source, call setSkybox first and UpdateEnvironment after
 * it.
 */
#include "engine/render/render_settings.h"

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

struct EnvironmentState : WorldExtension {
  Ref<Material> skybox;
  AmbientMode mode = AmbientMode::Skybox;
  Color sky{0.212f, 0.227f, 0.259f, 1};  // a neutral grey-blue until a scene sets its own
  Color equator{0.114f, 0.125f, 0.133f, 1};
  Color ground{0.047f, 0.043f, 0.035f, 1};
  float intensity = 1.0f;
  Ref<Material> environmentSource;
  uint64_t updates = 0;
};

// There is no fallback for a missing world here, so one must be current before any accessor is
// used.
EnvironmentState& State() { return World::Current().extension<EnvironmentState>(); }

}  // namespace

Material* RenderSettings::skybox() { return State().skybox.get(); }
void RenderSettings::setSkybox(Material* sky) { State().skybox = sky; }
AmbientMode RenderSettings::ambientMode() { return State().mode; }
void RenderSettings::setAmbientMode(AmbientMode mode) { State().mode = mode; }
Color RenderSettings::ambientLight() { return State().sky; }
// Shares its storage with the sky colour, so setting either replaces both.
void RenderSettings::setAmbientLight(const Color& c) { State().sky = c; }
Color RenderSettings::ambientSkyColor() { return State().sky; }
void RenderSettings::setAmbientSkyColor(const Color& c) { State().sky = c; }
Color RenderSettings::ambientEquatorColor() { return State().equator; }
void RenderSettings::setAmbientEquatorColor(const Color& c) { State().equator = c; }
Color RenderSettings::ambientGroundColor() { return State().ground; }
void RenderSettings::setAmbientGroundColor(const Color& c) { State().ground = c; }
float RenderSettings::ambientIntensity() { return State().intensity; }
void RenderSettings::setAmbientIntensity(float v) { State().intensity = v; }

void RenderSettings::UpdateEnvironment() {
  EnvironmentState& s = State();
  // Remembers the sky of this moment: if setSkybox then brings in another, environmentSource still
  // gives the earlier one until the next update. The count below rises even when the sky is
  // unchanged.
  s.environmentSource = s.skybox;
  ++s.updates;
}
Material* RenderSettings::environmentSource() { return State().environmentSource.get(); }
uint64_t RenderSettings::environmentUpdates() { return State().updates; }

SKATE_DEFINE_ENUM(AmbientMode, Skybox, Trilight, Flat)

}  // namespace engine
