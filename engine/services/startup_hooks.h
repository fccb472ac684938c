#pragma once
// Work that must happen when the engine loads, before the first scene is loaded and before any of
// its objects exists (the second analytics service is activated there). A hook registers itself
// beside its own code:
//
//   SKATE_BEFORE_FIRST_SCENE(QuillonActivator) { QuillonActivator::Activate(services); }
//
// and Services::RunBeforeFirstScene runs every hook once, in registration order; a hook that fails
// is logged and the others still run.

#include <functional>
#include <string>

namespace engine {

class Services;

class StartupHooks {
 public:
  using Hook = std::function<void(Services&)>;

  static void AddBeforeFirstScene(std::string name, Hook hook);
  static void RunBeforeFirstScene(Services& services);
  static size_t Count();
};

namespace detail {
struct StartupHookRegistrar {
  StartupHookRegistrar(const char* name, void (*hook)(Services&)) { StartupHooks::AddBeforeFirstScene(name, hook); }
};
}  // namespace detail

}  // namespace engine

#define SKATE_BEFORE_FIRST_SCENE(Name)                                                              \
  static void SkateBeforeFirstScene_##Name(::engine::Services& services);                           \
  static const ::engine::detail::StartupHookRegistrar skate_startup_hook_##Name{#Name,              \
                                                                                &SkateBeforeFirstScene_##Name}; \
  static void SkateBeforeFirstScene_##Name([[maybe_unused]] ::engine::Services& services)
