/*
 * Keeps a process-wide list of named hooks and calls them in the order they were added.
 */
#include "engine/services/startup_hooks.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/services/service_text.h"

namespace engine {
namespace {
struct NamedHook {
  std::string name;
  StartupHooks::Hook hook;
};
std::vector<NamedHook>& Hooks() {
  // A function-local static is built on first use, so registrars that run during static
  // initialization in other source files find it ready.
  static std::vector<NamedHook> hooks;
  return hooks;
}
}  // namespace

void StartupHooks::AddBeforeFirstScene(std::string name, Hook hook) {
  // An empty hook is dropped here, as calling an empty std::function would throw.
  if (hook) Hooks().push_back({std::move(name), std::move(hook)});
}

void StartupHooks::RunBeforeFirstScene(Services& services) {
  std::vector<NamedHook> hooks = Hooks();  // a hook may register another; it runs next time
  for (const NamedHook& h : hooks) {
    try {
      h.hook(services);
    } catch (const std::exception& e) {
      Log::Error("[StartupHooks] " + h.name + " failed: " + TextExcerpt(e.what(), kMaxQuotedServiceText));
    }
  }
}

size_t StartupHooks::Count() { return Hooks().size(); }

}  // namespace engine
