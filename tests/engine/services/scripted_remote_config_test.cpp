// Scripted remote configuration: values active from an earlier run, fetch outcomes, the delay before
// fetched values become active, and how a value reads as a number.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/services/services_test.h"

namespace skate::testing {
namespace {

using engine::FetchStatus;
using engine::RemoteEntry;

// Feeds remote configuration with scripted fetches and checks when values become readable and
// which texts count as numbers. A fetch only brings values in; a later activation makes them the
// active ones, and GetValue reads the active set. The tests script the values and delays first,
// install the services and then step frames, while the RemoteValue tests need no world at all.
// This list is the full set of fetched values, also used to show that a failed fetch leaves them
// out.
const std::vector<RemoteEntry> kCapping = {
    {"Capping_Inter", "120"},       {"Level_Start_ShowInter", "2"}, {"Capping_Inter_Day_2", "100"},
    {"Capping_Inter_Day_3", "90"},  {"Capping_Inter_Day_4", "80"},  {"Capping_Inter_Day_5", "70"},
    {"Capping_Inter_Day_6", "60"},  {"Capping_Inter_Day_7", "45"}};

// Builds one fetch outcome that arrives the given number of seconds after the request. Values may
// be given for a failing result too, to check that they are ignored.
engine::FetchScript Fetch(FetchStatus result, float after, std::vector<RemoteEntry> values = {}) {
  engine::FetchScript f;
  f.result = result;
  f.after = after;
  f.values = std::move(values);
  return f;
}

class ScriptedRemoteConfigTest : public ServicesTest {};

TEST_F(ScriptedRemoteConfigTest, ValuesActiveFromAnEarlierRunAreReadAtOnce) {
  scenario->remoteConfig.activeAtStart = {{"Capping_Inter", "200"}};
  engine::ScriptedServices& s = Install();
  EXPECT_EQ(s.remoteConfig().ActiveValueCount(), 1u);
  engine::RemoteValue v = s.remoteConfig().GetValue("Capping_Inter");
  EXPECT_EQ(v.text(), "200");
  EXPECT_EQ(v.source(), engine::RemoteValueSource::Remote);
  // Asking for an unknown key is no error: the value is empty and its source is Static. Only
  // reading it as a number throws.
  engine::RemoteValue missing = s.remoteConfig().GetValue("Capping_Inter_Day_2");
  EXPECT_EQ(missing.text(), "");
  EXPECT_EQ(missing.source(), engine::RemoteValueSource::Static);
  EXPECT_THROW(missing.AsNumber(), engine::RemoteValueError);
}

TEST_F(ScriptedRemoteConfigTest, FetchedValuesBecomeActiveOnlyAnActivationDelayAfterTheRequest) {
  scenario->remoteConfig.activeAtStart = {{"Capping_Inter", "200"}};
  scenario->remoteConfig.fetches = {Fetch(FetchStatus::Success, 0.1f, kCapping)};
  scenario->remoteConfig.activateAfter = 0.3f;
  engine::ScriptedServices& s = Install();
  engine::RemoteConfig& rc = s.remoteConfig();
  // Empty until the callback comes, so "no answer yet" stays distinct from an activation that
  // answered false.
  std::optional<FetchStatus> fetched;
  std::optional<bool> activated;
  const int64_t f = Frame();
  rc.FetchAsync(0, [&](FetchStatus status) {
    fetched = status;
    EXPECT_EQ(rc.ActiveValueCount(), 1u);  // still the earlier run's
    rc.ActivateAsync([&](bool changed) { activated = changed; });
  });
  ASSERT_TRUE(StepUntil([&] { return activated.has_value(); }));
  EXPECT_EQ(fetched, FetchStatus::Success);
  EXPECT_TRUE(*activated);
  EXPECT_EQ(FramesOf(s, "remoteConfig.FetchCompleted", f), std::vector<int64_t>{5});
  // The delay runs from the ActivateAsync call, not from the fetch request: 5 frames for the fetch
  // plus 0.3 s, or 15 frames, makes 20.
  EXPECT_EQ(FramesOf(s, "remoteConfig.Activated", f), std::vector<int64_t>{20});
  ASSERT_EQ(rc.ActiveValueCount(), kCapping.size());
  for (const RemoteEntry& e : kCapping) EXPECT_EQ(rc.GetValue(e.key).text(), e.value) << e.key;
  EXPECT_EQ(s.journal().Last("remoteConfig.FetchAsync")->Arg("maxCacheAgeSeconds"), "0");

  // Activating again without a new fetch changes nothing.
  activated.reset();
  rc.ActivateAsync([&](bool changed) { activated = changed; });
  ASSERT_TRUE(StepUntil([&] { return activated.has_value(); }));
  EXPECT_FALSE(*activated);
}

TEST_F(ScriptedRemoteConfigTest, FailedAndCancelledFetchesLeaveTheActiveValuesAndTheLastScriptRepeats) {
  scenario->remoteConfig.activeAtStart = {{"Capping_Inter", "200"}};
  // The failing script carries a full set of values, so the checks at the end show that they never
  // become active.
  scenario->remoteConfig.fetches = {Fetch(FetchStatus::Cancelled, 0), Fetch(FetchStatus::Failure, 0.04f, kCapping)};
  engine::ScriptedServices& s = Install();
  std::vector<FetchStatus> results;
  for (int i = 0; i < 3; ++i) {
    s.remoteConfig().FetchAsync(0, [&](FetchStatus status) { results.push_back(status); });
    // Three frames cover the longer fetch of 0.04 s, which takes two, so the result is in before
    // the activation is requested.
    Step(3);
    s.remoteConfig().ActivateAsync();
    Step(2);
  }
  // Three fetches meet two scripts: the third finds none left and repeats the failure.
  EXPECT_EQ(results, (std::vector<FetchStatus>{FetchStatus::Cancelled, FetchStatus::Failure, FetchStatus::Failure}));
  EXPECT_EQ(s.remoteConfig().ActiveValueCount(), 1u);
  EXPECT_EQ(s.remoteConfig().GetValue("Capping_Inter").text(), "200");
}

TEST(RemoteValueTest, ReadsDecimalNumbersAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    // Empty means the text must be refused with an exception.
    std::optional<double> number;
  };
  // Outer spaces, a sign and an exponent are accepted. Thousands separators, trailing letters,
  // hexadecimal and the names of non-finite values are not, and neither is 1e999, which is too
  // large for a double.
  const Case cases[] = {
      {"120", 120},    {"120.9", 120.9}, {"-1", -1},           {" 45 ", 45},         {"1e3", 1000},
      {"+7", 7},       {"", {}},         {"abc", {}},          {"1,000", {}},        {"12abc", {}},
      {"Infinity", {}}, {"NaN", {}},      {"1e999", {}},        {"0x10", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::RemoteValue v(c.text, engine::RemoteValueSource::Remote);
    if (c.number) {
      EXPECT_DOUBLE_EQ(v.AsNumber(), *c.number);
    } else {
      EXPECT_THROW(v.AsNumber(), engine::RemoteValueError);
    }
  }
  EXPECT_EQ(engine::RemoteValue("42", engine::RemoteValueSource::Remote).AsLong(), 42);
  // A fraction is refused, not cut down to 4.
  EXPECT_THROW(engine::RemoteValue("4.2", engine::RemoteValueSource::Remote).AsLong(), engine::RemoteValueError);
  // Case doesn't matter for "TRUE", and "0" reads as false, but other words such as "yes" throw
  // instead of counting as false.
  EXPECT_TRUE(engine::RemoteValue("TRUE", engine::RemoteValueSource::Remote).AsBool());
  EXPECT_FALSE(engine::RemoteValue("0", engine::RemoteValueSource::Remote).AsBool());
  EXPECT_THROW(engine::RemoteValue("yes", engine::RemoteValueSource::Remote).AsBool(), engine::RemoteValueError);
}

TEST(RemoteValueTest, TheRefusalNamesABoundedPartOfTheText) {
  engine::RemoteValue v(std::string(5000, 'x'), engine::RemoteValueSource::Remote);
  try {
    v.AsNumber();
    FAIL() << "no refusal";
  } catch (const engine::RemoteValueError& e) {
    // The text has 5000 characters and the message must stay under 120, so a huge bad value can't
    // flood a log that prints it.
    EXPECT_LT(std::string(e.what()).size(), 120u);
  }
}

}  // namespace
}  // namespace skate::testing
