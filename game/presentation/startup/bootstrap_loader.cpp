/*
 * Opens the target scene from a coroutine that yields to the frame loop between its steps, using a
 * load starter that can be replaced for the whole process.
 */
#include "game/presentation/startup/bootstrap_loader.h"

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace skate {
namespace {

// A function-local static is built on first use, so a starter can be set even during static
// initialisation.
BootstrapLoader::LoadStarter& Starter() {
  static BootstrapLoader::LoadStarter starter;
  return starter;
}

std::shared_ptr<engine::AsyncOperation> StartLoad(engine::World& world, const std::string& scene) {
  if (const BootstrapLoader::LoadStarter& starter = Starter()) return starter(world, scene);
  return world.LoadSceneAsync(scene, engine::LoadMode::Single);
}

}  // namespace

void BootstrapLoader::SetLoadStarter(LoadStarter starter) { Starter() = std::move(starter); }

void BootstrapLoader::OnStart() { StartRoutine(LoadMainGame()); }

engine::Routine BootstrapLoader::LoadMainGame() {
  co_await engine::NextFrame();
  // An unknown scene is an error the world logs; the game stays here.
  std::shared_ptr<engine::AsyncOperation> operation = StartLoad(world(), targetScene);
  // Ends before operation_ is set, so loadOperation() stays empty after a failed start.
  if (!operation) co_return;
  // There is no co_await between the start of the load and this line, so the hold is in place
  // before the coroutine next yields.
  operation->allowSceneActivation = false;
  operation_ = operation;
  while (operation->progress < kLoadedProgress) co_await engine::NextFrame();
  co_await engine::NextFrame();
  operation->allowSceneActivation = true;
  operation_.reset();
}

void BootstrapLoader::Bind(engine::TypeBuilder<BootstrapLoader>& t) { t.Field("targetScene", &BootstrapLoader::targetScene); }

SKATE_REGISTER_TYPE(BootstrapLoader)

}  // namespace skate
