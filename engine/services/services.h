#pragma once
// The outside services of a world: ad mediation, install attribution, the two analytics services,
// remote configuration, push messaging, the purchase store, vibration, reachability, memory hooks and
// build flags, with the main-thread dispatch queue and the service settings. Game components reach
// them through the hub of their world:
//
//   engine::Services& services = engine::Services::Current();   // or Services::Of(world())
//   services.ads().Load(engine::AdFormat::Interstitial, unitId);
//   services.mainThread().Enqueue(handle(), [this] { ... });
//
// Until another set is installed the hub holds the offline set (no network: ads fail to load, the
// store does not start, fetches fail). Install a set before the first scene: subscriptions made to
// the previous set go with it.
//
// The pump. Once a frame, right after input (FramePhase::Services), the hub first drains the
// main-thread queue and then delivers the services' due answers. Work that an answer queues thus runs
// at the next frame's pump, as a hand-over to the main thread should.

#include <memory>
#include <thread>

#include "engine/core/world.h"
#include "engine/services/answer_schedule.h"
#include "engine/services/main_thread_queue.h"
#include "engine/services/service_set.h"
#include "engine/services/subscription_list.h"

namespace engine {

class ServiceSettings;

class Services : public WorldExtension {
 public:
  // The hub of a world, made (with the offline set) and hooked into its frame loop on first use.
  static Services& Of(World& world);
  // The hub of World::Current(). Main thread only.
  static Services& Current();

  Services();
  ~Services() override;

  World& world() { return *world_; }
  MainThreadQueue& mainThread() { return queue_; }
  AnswerSchedule& answers() { return *answers_; }
  // A token no other subscription of this hub has (never 0).
  SubscriptionToken NextToken() { return nextToken_++; }
  // The thread that made the hub: the world's main thread.
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

  AdMediation& ads() { return set_->ads(); }
  InstallAttribution& attribution() { return set_->attribution(); }
  PrimaryAnalytics& analytics() { return set_->analytics(); }
  RemoteConfig& remoteConfig() { return set_->remoteConfig(); }
  PushMessaging& push() { return set_->push(); }
  SecondAnalytics& secondAnalytics() { return set_->secondAnalytics(); }
  PurchaseStore& store() { return set_->store(); }
  Vibration& vibration() { return set_->vibration(); }
  Reachability& reachability() { return set_->reachability(); }
  MemoryHooks& memory() { return set_->memory(); }
  BuildFlags& build() { return set_->build(); }
  ServiceSet& installed() { return *set_; }

  // Replaces the set in use with a new Set(*this, args...): the old set goes first, with the answers
  // it still had pending; then the new one is made, so the answers it schedules at once stay.
  template <class Set, class... A>
  Set& Install(A&&... args) {
    DropSet();
    auto set = std::make_unique<Set>(*this, std::forward<A>(args)...);
    Set& made = *set;
    set_ = std::move(set);
    return made;
  }
  void InstallOffline();

  // Account keys and unit ids (settings/services.json, overridden from the data folder), read on
  // first use.
  const ServiceSettings& settings();
  void ReloadSettings();

  // Runs the hooks registered to run before the first scene (startup_hooks.h), once per hub. The
  // program calls it after installing its services and before loading its first scene.
  void RunBeforeFirstScene();
  bool ranBeforeFirstScene() const { return ranBeforeFirstScene_; }

  // The pump point (see above); the frame loop calls it.
  void Pump();

 private:
  void Attach(World& world);
  void DropSet();

  World* world_ = nullptr;
  std::thread::id mainThread_;
  MainThreadQueue queue_;
  std::unique_ptr<AnswerSchedule> answers_;
  std::unique_ptr<ServiceSet> set_;
  std::unique_ptr<ServiceSettings> settings_;
  SubscriptionToken nextToken_ = 1;
  bool ranBeforeFirstScene_ = false;
};

}  // namespace engine
