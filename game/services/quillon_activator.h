#pragma once
// The first activation of the second analytics service, when the engine loads, before the first
// scene and any of its objects: the build's API key (ServiceSettings::QuillonActivatorApiKey, a
// UUID; never logged) with the first activation not counted as an app update, every other setting
// the service's default. The second-analytics manager activates the service once more when its
// object is created.

namespace engine {
class Services;
}

namespace skate {

class QuillonActivator {
 public:
  // Runs by itself as a before-first-scene hook (Services::RunBeforeFirstScene).
  static void Activate(engine::Services& services);
  // Logs its success line and answers true; nothing reads the answer.
  static bool IsFirstLaunch();
};

}  // namespace skate
