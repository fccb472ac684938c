#pragma once
// The start-up scene's one job: open the main scene. At its first frame it waits a frame, starts
// loading `targetScene` in the background in place of the bootstrap scene with its activation held
// back, reads the load's progress every frame until it reaches 0.9 (where a load holding back its
// activation stops), waits one frame more and lets the scene take over. There is no retry: when the
// scene cannot be loaded the game stays on the bootstrap scene.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"

namespace engine {
class World;
}

namespace skate {

class BootstrapLoader : public engine::Behaviour {
  SKATE_TYPE(BootstrapLoader, engine::Behaviour)

 public:
  // A load that holds back its activation reports this much progress once only the activation is left.
  static constexpr float kLoadedProgress = 0.9f;

  std::string targetScene = "MainGame";

  // How a load is started: the world's asynchronous single-scene load unless replaced (tools and
  // tests that drive the progress by hand replace it; an empty starter restores the world's).
  using LoadStarter = std::function<std::shared_ptr<engine::AsyncOperation>(engine::World&, const std::string&)>;
  static void SetLoadStarter(LoadStarter starter);

  // The load under way; none before it starts and after the activation is allowed.
  const std::shared_ptr<engine::AsyncOperation>& loadOperation() const { return operation_; }

  static void Bind(engine::TypeBuilder<BootstrapLoader>& t);

 protected:
  void OnStart() override;

 private:
  engine::Routine LoadMainGame();

  std::shared_ptr<engine::AsyncOperation> operation_;
};

}  // namespace skate
