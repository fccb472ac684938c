// The install-day utilities (day index, label and interstitial interval from an install time in
// UTC ticks), and the first-day play-time tracker, which measures and sends nothing.

#include "game/services/install_day_util.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/local_storage.h"
#include "game/services/time_tracker_day0.h"
#include "tests/engine/services/services_test.h"

namespace skate::testing {
namespace {

// Works in 64 bits from whole seconds, so the ticks of each date in the table are exact.
int64_t Ticks(const engine::DateTime& utc) { return utc.TotalSeconds() * InstallDayUtil::kTicksPerSecond; }

TEST(InstallDayUtil, TheDayIndexCountsCalendarDaysInUtc) {
  const engine::DateTime now{2026, 3, 10, 0, 1, 0};
  // One minute past midnight separates calendar days from elapsed time. The fixed clock is shared
  // state, so it has to be handed back at the end.
  engine::Clock::SetFixed(now);
  struct Case {
    const char* label;
    int64_t ticks;
    int day;
    const char* dayLabel;
    int capping;
  };
  // An install at 23:59 is two minutes old and already day 1. From 29 February 2024 it is 730 days
  // to 28 February 2026 and 10 more to 10 March, giving 740. Missing, negative and future times
  // count as day 0. The interval is 300 s on day 0, 120 s on day 1 and 45 s from day 2.
  const Case cases[] = {
      {"23:59 yesterday", Ticks({2026, 3, 9, 23, 59, 0}), 1, "D1", 120},
      {"earlier today", Ticks({2026, 3, 10, 0, 0, 30}), 0, "D0", 300},
      {"in the future", Ticks({2026, 3, 12, 8, 0, 0}), 0, "D0", 300},
      {"no install time", 0, 0, "D0", 300},
      {"negative ticks", -5, 0, "D0", 300},
      {"two days", Ticks({2026, 3, 8, 12, 0, 0}), 2, "D2", 45},
      {"a week", Ticks({2026, 3, 3, 0, 0, 0}), 7, "D7", 45},
      {"a leap day ago", Ticks({2024, 2, 29, 0, 0, 0}), 740, "D740", 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(InstallDayUtil::GetInstallDayIndexUtc(c.ticks), c.day);
    EXPECT_EQ(InstallDayUtil::GetInstallDayLabelUtc(c.ticks), c.dayLabel);
    EXPECT_EQ(InstallDayUtil::GetCappingSecondsByInstallDayUtc(c.ticks), c.capping);
  }
  // The EXPECT checks do not leave the function, so this runs even after a failed row and later
  // tests get the real clock.
  engine::Clock::UseSystem();
}

class TimeTrackerDay0Test : public ServicesTest {};

TEST_F(TimeTrackerDay0Test, TrackersAreAllKeptAndMeasureAndSendNothing) {
  engine::ScriptedServices& s = Install();
  auto* first = Make("Tracker").AddComponent<DruvikGroupBase::TimeTrackerDay0>();
  auto* second = Make("Tracker 2").AddComponent<DruvikGroupBase::TimeTrackerDay0>();
  first->StartSession();
  // Two hours of play, followed by the checkpoint and save calls, none of which may send an event
  // or create the storage file.
  first->AddPlaySeconds(7200);
  first->FireCheckpointsIfNeeded();
  first->Save();
  first->EndSession();
  Step(300);
  EXPECT_FALSE(first->IsDay0Active());
  // Both trackers survive and are moved to the kept scene; a second one does not destroy itself as
  // a second purchase manager does.
  EXPECT_EQ(first->sceneObject().scene(), &world().keptScene());
  EXPECT_EQ(second->sceneObject().scene(), &world().keptScene());
  EXPECT_EQ(s.journal().Count("analytics.LogEvent") + s.journal().Count("secondAnalytics.ReportEvent"), 0u);
  EXPECT_FALSE(std::filesystem::exists(engine::DataFolder::Path() / engine::LocalStorage::kFileName))
      << "nothing was written";
}

}  // namespace
}  // namespace skate::testing
