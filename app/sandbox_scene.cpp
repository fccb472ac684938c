// "Sandbox": a small scene built in code, for trying the engine without any authored data.

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace skate::app {

// Turns its object about the Y axis. The step is scaled by the frame's delta time, so the rate
// doesn't depend on the frame rate: 90 degrees per second at 1/60 s is 1.5 degrees a frame.
class Spinner : public engine::Behaviour {
  SKATE_TYPE(Spinner, engine::Behaviour)
 public:
  float degreesPerSecond = 90.0f;
  static void Bind(engine::TypeBuilder<Spinner>& t) { t.Field("degreesPerSecond", &Spinner::degreesPerSecond); }

 protected:
  void OnUpdate() override {
    transform().Rotate(engine::Vec3(0, degreesPerSecond * engine::Time::deltaTime(), 0));
  }
};
SKATE_REGISTER_TYPE(Spinner)

namespace {
// Initialising this constant is what registers the scene; nothing reads its value.
const bool kRegistered = [] {
  engine::SceneCatalog::Register("Sandbox", [](engine::World& world, engine::Scene&) {
    // Spinner 0 stands at x = 0 and turns at 30 degrees per second; spinner 4 stands at x = 8 and
    // turns at 150.
    for (int i = 0; i < 5; ++i) {
      engine::SceneObject& o = world.CreateObject("Spinner " + std::to_string(i));
      o.transform().setPosition({static_cast<float>(i) * 2.0f, 0, 0});
      o.AddComponent<Spinner>()->degreesPerSecond = 30.0f * static_cast<float>(i + 1);
    }
  });
  return true;
}();
}  // namespace

}  // namespace skate::app
