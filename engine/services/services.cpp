/*
 * Makes a world's service hub on first use and runs it. Of attaches a new hub to its world once;
 * Attach creates the answer schedule, adds Pump to the frame loop and installs the offline set.
 * Settings load when first asked for.
 */
#include "engine/services/services.h"

#include "engine/services/offline/offline_services.h"
#include "engine/services/service_settings.h"
#include "engine/services/startup_hooks.h"

namespace engine {

Services::Services() : mainThread_(std::this_thread::get_id()) {}

Services::~Services() {
  // Answers (worker-thread ones above all) refer to the set: they end before it does.
  if (answers_) DropSet();
}

Services& Services::Of(World& world) {
  Services& s = world.extension<Services>();
  if (!s.world_) s.Attach(world);
  return s;
}

Services& Services::Current() { return Of(World::Current()); }

void Services::Attach(World& world) {
  world_ = &world;
  // Must exist before InstallOffline, which reaches DropSet and clears it.
  answers_ = std::make_unique<AnswerSchedule>(world);
  world.AddFrameStep(FramePhase::Services, nullptr, [this] { Pump(); });
  InstallOffline();
}

void Services::DropSet() {
  answers_->Clear();
  set_.reset();
}

void Services::InstallOffline() { Install<OfflineServices>(); }

const ServiceSettings& Services::settings() {
  if (!settings_) settings_ = ServiceSettings::Load(*world_);
  return *settings_;
}

void Services::ReloadSettings() { settings_ = ServiceSettings::Load(*world_); }

void Services::RunBeforeFirstScene() {
  if (ranBeforeFirstScene_) return;
  // Set before the hooks run, so a hook that calls back in here returns at once.
  ranBeforeFirstScene_ = true;
  StartupHooks::RunBeforeFirstScene(*this);
}

void Services::Pump() {
  queue_.Drain();
  answers_->Run();
}

}  // namespace engine
