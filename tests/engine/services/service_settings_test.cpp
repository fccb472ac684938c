// The service settings: the authored account data, the data folder's override, and which values
// are secrets.

#include "engine/services/service_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/services/services_test.h"

namespace skate::testing {
namespace {

// Checks the settings that the services hub loads: authored values first, then whatever a JSON
// file at the override path replaces. Tests write that file through the fixture, let the hub load
// or reload, and read the fields directly or by name through the type's reflection. A field the
// override leaves out or gets wrong keeps its authored value. The log is checked as well, both for
// the right complaint and for the absence of values from the bad file.
class ServiceSettingsTest : public ServicesTest {
 protected:
  // Replaces any earlier override. The folder is made first because a stream does not create one,
  // and the temporary stream closes at the end of its statement, so the text is on disk when this
  // returns.
  void WriteOverride(const std::string& text) {
    std::filesystem::create_directories(engine::ServiceSettings::OverridePath().parent_path());
    std::ofstream(engine::ServiceSettings::OverridePath()) << text;
  }
  // Reads a text field by name, so a table can drive the checks. The name must be a field of the
  // type, since the lookup is used without a check for null.
  std::string Field(const engine::ServiceSettings& s, const std::string& name) {
    return s.type()->FindField(name)->get(&s).asString();
  }
};

// The table has to name each field of the settings, because a test compares its size with the
// type's field count. VelSdkKey stays first: the test of bad overrides reads its value from entry
// 0.
const std::pair<const char*, const char*> kAuthored[] = {
    {"VelSdkKey", "Qw7Tz3Lm9Xc2Vb8Nr4Hk6Jd1Fp5Gs0Ae-Yu_Io3Pa7Sd9Fg2Hj4Kl6Zx8Cv1Bn5Mq0We-Rt_Yu7Io9Pa2Sd4Fg"},
    {"InterstitialAdUnitId", "a1c3e5b7d9f20486"},
    {"RewardedAdUnitId", "b2d4f6a8c0e13579"},
    {"BannerAdUnitId", "c3e5a7b9d1f02468"},
    {"MRecAdUnitId", "ENTER_MREC_AD_UNIT_ID_HERE"},
    {"InterstitialAdUnitId_IOS", "d4f6b8a0c2e19753"},
    {"RewardedAdUnitId_IOS", "e5a7c9b1d3f08642"},
    {"BannerAdUnitId_IOS", "f6b8d0a2c4e17531"},
    {"MRecAdUnitId_IOS", "0a2c4e6b8d1f3579"},
    {"AppOpenAdUnitId", "ENTER_AOA_AD_UNIT_ID_ANDROID"},
    {"AppOpenAdUnitId_IOS", "ENTER_AOA_AD_UNIT_ID_IOS"},
    {"VantorDevKey", "YOUR_VANTOR_DEV_KEY"},
    {"VantorDevKeyFallback", "YOUR_VANTOR_DEV_KEY"},
    {"VantorIOSAppId", "YOUR_IOS_APP_ID"},
    {"Android_KorrinToken", "q7w3e9r1t5y2"},
    {"IOS_KorrinToken", "kzmqwprtxvbn"},
    {"QuillonActivatorApiKey", "5b2e8c1d-7f40-4a93-b6d2-e19c07f3a5d8"},
    {"quillonApiKey", "YOUR-API-KEY-HERE"},
};

TEST_F(ServiceSettingsTest, TheAuthoredFileHoldsEveryAccountValue) {
  const engine::ServiceSettings& s = hub().settings();
  for (const auto& [field, value] : kAuthored) EXPECT_EQ(Field(s, field), value) << field;
  // The loop finds wrong values; this finds a field that was added to the settings but not to the
  // table.
  EXPECT_EQ(s.type()->Fields().size(), std::size(kAuthored));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
  const std::vector<std::string> secrets = s.SecretValues();
  // Secrets come in field order and keep duplicates, so the two fields that share one text give
  // two entries. The ad unit ids and VantorIOSAppId are not among them.
  EXPECT_EQ(secrets, (std::vector<std::string>{Field(s, "VelSdkKey"), "YOUR_VANTOR_DEV_KEY", "YOUR_VANTOR_DEV_KEY",
                                               "q7w3e9r1t5y2",
                                               "kzmqwprtxvbn", "5b2e8c1d-7f40-4a93-b6d2-e19c07f3a5d8",
                                               "YOUR-API-KEY-HERE"}));
}

TEST_F(ServiceSettingsTest, TheDataFolderOverridesTheFieldsItNames) {
  // Written before the settings are first read in this test, so no reload is needed.
  WriteOverride(R"({"type": "ServiceSettings", "fields": {"VelSdkKey": "operator-key", "InterstitialAdUnitId": "ffff0000ffff0000"}})");
  const engine::ServiceSettings& s = hub().settings();
  EXPECT_EQ(s.VelSdkKey, "operator-key");
  EXPECT_EQ(s.InterstitialAdUnitId, "ffff0000ffff0000");
  EXPECT_EQ(s.RewardedAdUnitId, "b2d4f6a8c0e13579");
}

// Each text carries a marker such as leaked-1 in place of a key, so a log line that quotes the
// file's contents can be recognised.
TEST_F(ServiceSettingsTest, ABadOverrideIsLoggedWithoutItsValuesAndTheAuthoredOnesStay) {
  struct Case {
    const char* name;
    std::string text;
    const char* logged;  // part of the logged line
    // The expected value is the authored one except in the case whose file is partly good, where
    // operator-dev-key is accepted beside the refused field.
    const char* devKey = "YOUR_VANTOR_DEV_KEY";
  };
  const Case cases[] = {
      {"malformed", R"({"fields": {"VelSdkKey": "leaked-1")", "malformed JSON at byte"},
      {"nested too deeply", R"({"fields": {"VelSdkKey": [[[[["leaked-2"]]]]]}})", "nest deeper than 3 levels"},
      {"another type", R"({"type": "Board", "fields": {"VelSdkKey": "leaked-3"}})", "not of the type ServiceSettings"},
      {"no fields", R"({"VelSdkKey": "leaked-4"})", "expected {\"type\": \"ServiceSettings\""},
      {"a wrong value", R"({"fields": {"VelSdkKey": ["leaked-5"], "VantorDevKey": "operator-dev-key"}})",
       "ServiceSettings.VelSdkKey: expected a text, not an array", "operator-dev-key"},
      {"an unknown field", R"({"fields": {"SdkKey": "leaked-6"}})", "ServiceSettings has no field 'SdkKey'"},
      {"too large", "{\"fields\": {\"VelSdkKey\": \"" + std::string(70000, 'x') + "\"}}", "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Otherwise a line logged for an earlier case could satisfy the search for this one.
    log.Clear();
    WriteOverride(c.text);
    // The hub has already loaded its settings for an earlier case, so the new file needs an
    // explicit reload. It starts again from the authored values: operator-dev-key from one case is
    // gone in the next.
    hub().ReloadSettings();
    EXPECT_EQ(hub().settings().VelSdkKey, kAuthored[0].second);
    EXPECT_EQ(hub().settings().VantorDevKey, c.devKey);  // the good fields of a partly bad file are kept
    EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Texts());
    for (const std::string& line : log.Texts()) {
      EXPECT_EQ(line.find("leaked"), std::string::npos) << line;
      // The oversized file carries no marker, only 70000 letters; the limit on length is what
      // would catch its text being logged whole.
      EXPECT_LT(line.size(), 600u);
    }
  }
}

}  // namespace
}  // namespace skate::testing
