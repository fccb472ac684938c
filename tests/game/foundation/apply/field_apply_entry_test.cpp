// Field entries: the conversion table by value kind (reached through child paths and component type
// names), addressing and its failures, object references, the writing strategies and their
// verification, and the waiting form's bounded retries.

#include "game/foundation/apply/field_apply_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "tests/game/foundation/apply/apply_test_kit.h"
#include "tests/support/world_test.h"

namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Value;
using FieldApplyKit::ApplyKitBuddy;
using FieldApplyKit::ApplyKitPicky;
using FieldApplyKit::ApplyKitTarget;
using Mode = FieldApplyEntry::ReferencePathMode;

// A behaviour that lends its routines to the waiting form.
class ApplyKitHost : public engine::Behaviour {
  SKATE_TYPE(ApplyKitHost, engine::Behaviour)
};

// Root (ApplyKitTarget) / Body (ApplyKitTarget) / Arm (ApplyKitTarget), and Body / Leg (bare).
class FieldApplyEntryTest : public skate::testing::WorldTest {
 protected:
  // The base set-up runs first, and each parent is made before its children because Make takes the
  // parent's pointer.
  void SetUp() override {
    WorldTest::SetUp();
    root = &Make("Root");
    body = &Make("Body", root);
    arm = &Make("Arm", body);
    leg = &Make("Leg", body);
    // Leg is left out on purpose: tests that need an object without the component, or with one of
    // their own choosing, use it.
    for (SceneObject* o : {root, body, arm}) o->AddComponent<ApplyKitTarget>();
  }

  // Counts log lines equal to the whole text, whatever their level. Has and Contains only tell
  // that a line is there, so tests that care about repetition come here.
  size_t CountLines(const std::string& text) const {
    const auto texts = log.Texts();
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
  }

  SceneObject* root = nullptr;
  SceneObject* body = nullptr;
  SceneObject* arm = nullptr;
  SceneObject* leg = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The conversion table

struct ConversionCase {
  // Becomes part of the generated test's name, so it may hold only letters and digits and must be
  // unique within its table.
  const char* label;
  const char* path;           // as authored
  const char* child;          // the clean path of the child that holds the component ("" = root)
  const char* componentType;  // simple or full name
  // The registered name, looked up both by the entry and by the test itself through FindField.
  const char* field;
  const char* text;
  Value expected;           // none: the conversion fails and the field keeps its value
  const char* errorDetail;  // the failure's message, when it fails
};
// GoogleTest finds this overload by the argument's type, so it must stay in the struct's
// namespace. It makes reports show the label in place of a raw dump of the struct.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.label; }

// The fixture already brings its own test base, so only the parameter interface is mixed in. Every
// table row gets a fresh fixture, and with it a newly built scene, so a value written by one row
// cannot reach the next.
class FieldConversionTest : public FieldApplyEntryTest, public ::testing::WithParamInterface<ConversionCase> {};

// Runs one row end to end: the entry finds the component, converts the text by the field's type
// and writes it, then the test reads the field through the same reflection record. A row with an
// expected value must end in that value and a success line; a row without one must leave the field
// alone and log two errors, one from the conversion and one from the caller that gave up.
TEST_P(FieldConversionTest, ConvertsTextByTheFieldsType) {
  const ConversionCase& c = GetParam();
  // An empty child means the root itself, so Find is not asked for an empty path.
  SceneObject* holder = std::string(c.child).empty() ? root : root->Find(c.child);
  auto* comp = holder->GetComponent<ApplyKitTarget>();
  const engine::FieldInfo* field = comp->type()->FindField(c.field);
  // An assertion that stops the test, since the lines below dereference the record.
  ASSERT_NE(field, nullptr);
  // Taken before the entry runs; it is the only reference for showing that a failed conversion
  // wrote nothing.
  const Value before = field->get(comp);

  FieldApplyEntry entry(c.path, c.componentType, c.field, c.text);
  entry.ApplyValue(root);

  if (c.expected.isNone()) {
    EXPECT_EQ(field->get(comp), before);
    // The message names the type by its reflected short name, so the expected text is built from
    // the record and not repeated in every row.
    const std::string typeName = field->type->shortName();
    EXPECT_TRUE(log.Has(LogLevel::Error, "[ConvertStringToType] Lỗi chuyển đổi '" + std::string(c.text) + "' sang " +
                                             typeName + ": " + c.errorDetail))
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[ApplyValueInternal] Failed to convert value for " + std::string(c.field)));
  } else {
    EXPECT_EQ(field->get(comp), c.expected) << field->get(comp).ToString();
    // Stops at the opening quote, so the check does not depend on how each type prints its value;
    // the value itself is compared above.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "✅ SUCCESS: ApplyKitTarget." + std::string(c.field) + " = '"));
  }
  EXPECT_FALSE(entry.IsApplying());
}

// Enum values carry their type as well as their number, so the expected ones are built with this
// type. Slow is 1, Fast 2 and Turbo 4, which makes \"Slow, Fast\" combine to 1 | 2 = 3, a number
// with no name of its own.
const engine::TypeInfo* Modes() { return engine::TypeOf<ApplyKitMode>(); }

INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldConversionTest,
    ::testing::Values(
        ConversionCase{"String", "", "", "ApplyKitTarget", "text", "hello world", Value("hello world"), ""},
        ConversionCase{"IntWithBlanksOnChildByFullName", "Body", "Body", "FieldApplyKit::ApplyKitTarget", "count",
                       " -42 ", Value(-42), ""},
        ConversionCase{"IntNotANumber", "Body", "Body", "ApplyKitTarget", "count", "abc", Value(),
                       "Input string was not in a correct format."},
        ConversionCase{"IntTooLarge", "", "", "ApplyKitTarget", "count", "3000000000", Value(),
                       "Value was either too large or too small for an Int32."},
        ConversionCase{"FloatWithPoint", "Body/Arm", "Body/Arm", "ApplyKitTarget", "speed", "1.5", Value(1.5f), ""},
        ConversionCase{"FloatWithExponent", "Body/Arm", "Body/Arm", "ApplyKitTarget", "speed", "2.5e1", Value(25.0f),
                       ""},
        ConversionCase{"FloatWithComma", "", "", "ApplyKitTarget", "speed", "1,5", Value(),
                       "Input string was not in a correct format."},
        ConversionCase{"FloatTooLarge", "", "", "ApplyKitTarget", "speed", "1e39", Value(),
                       "Value was either too large or too small for a Single."},
        ConversionCase{"FloatTooSmallIsZero", "", "", "ApplyKitTarget", "speed", "1e-50", Value(0.0f), ""},
        ConversionCase{"FloatSymbolIsNoNumber", "", "", "ApplyKitTarget", "speed", "Infinity", Value(),
                       "Input string was not in a correct format."},
        ConversionCase{"BoolAnyCase", "scene://Body\\Arm/", "Body/Arm", "ApplyKitTarget", "flag", " tRuE ", Value(true),
                       ""},
        ConversionCase{"BoolBad", "", "", "ApplyKitTarget", "flag", "yes", Value(),
                       "String 'yes' was not recognized as a valid Boolean."},
        ConversionCase{"EnumByName", " Body / Arm ", "Body/Arm", "ApplyKitTarget", "mode", "Fast",
                       Value::Enum(Modes(), 2), ""},
        ConversionCase{"EnumByNumber", "", "", "ApplyKitTarget", "mode", "4", Value::Enum(Modes(), 4), ""},
        ConversionCase{"EnumNamesCombined", "", "", "ApplyKitTarget", "mode", "Slow, Fast", Value::Enum(Modes(), 3),
                       ""},
        ConversionCase{"EnumNameIsCaseSensitive", "", "", "ApplyKitTarget", "mode", "fast", Value(),
                       "Requested value 'fast' was not found."},
        ConversionCase{"EnumBlank", "", "", "ApplyKitTarget", "mode", " ", Value(),
                       "Must specify valid information for parsing in the string."},
        ConversionCase{"EnumNumberTooLarge", "", "", "ApplyKitTarget", "mode", "99999999999999999999", Value(),
                       "Value was either too large or too small for an Int64."},
        ConversionCase{"Vector2", "", "", "ApplyKitTarget", "offset", "1,2", Value(engine::Vec2(1, 2)), ""},
        ConversionCase{"Vector2DropsEmptyAndExtraParts", "", "", "ApplyKitTarget", "offset", "1,,2,9",
                       Value(engine::Vec2(1, 2)), ""},
        ConversionCase{"Vector2IgnoresPartsBeyondTwoUnread", "", "", "ApplyKitTarget", "offset", "1,2,x",
                       Value(engine::Vec2(1, 2)), ""},
        ConversionCase{"ColorIgnoresPartsBeyondAlpha", "", "", "ApplyKitTarget", "tint", "1,0,0,0.5,junk",
                       Value(engine::Color(1, 0, 0, 0.5f)), ""},
        ConversionCase{"Vector2TooFewParts", "", "", "ApplyKitTarget", "offset", "1", Value(),
                       "Vector2 requires 2 components"},
        ConversionCase{"Vector3", "Body", "Body", "ApplyKitTarget", "position", "1, 2.5, -3",
                       Value(engine::Vec3(1, 2.5f, -3)), ""},
        ConversionCase{"Vector3TooFewParts", "", "", "ApplyKitTarget", "position", "1,2", Value(),
                       "Vector3 requires 3 components"},
        ConversionCase{"ColorOpaqueWithoutAlpha", "", "", "ApplyKitTarget", "tint", "1,0,0",
                       Value(engine::Color(1, 0, 0, 1)), ""},
        ConversionCase{"ColorWithAlpha", "", "", "ApplyKitTarget", "tint", "0,1,0,0.5",
                       Value(engine::Color(0, 1, 0, 0.5f)), ""},
        ConversionCase{"ColorTooFewParts", "", "", "ApplyKitTarget", "tint", "1,0", Value(),
                       "Color requires at least 3 components"},
        ConversionCase{"OtherKindDouble", "", "", "ApplyKitTarget", "distance", "3.25", Value(3.25), ""},
        ConversionCase{"OtherKindLong", "", "", "ApplyKitTarget", "big", "9000000000", Value(int64_t{9000000000}), ""},
        ConversionCase{"OtherKindDoubleTooLarge", "", "", "ApplyKitTarget", "distance", "1e400", Value(),
                       "Value was either too large or too small for a Double."},
        ConversionCase{"OtherKindWithoutConversion", "", "", "ApplyKitTarget", "turn", "0,0,0,1", Value(),
                       "Invalid cast from 'String' to 'Quaternion'."},
        ConversionCase{"PrivateFieldOfTheClass", "", "", "ApplyKitTarget", "secret", "9", Value(9), ""},
        ConversionCase{"ProtectedInheritedField", "", "", "ApplyKitTarget", "shared", "5", Value(5), ""}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------------------------------------
// Addressing

TEST_F(FieldApplyEntryTest, AddsAMissingComponentThenSetsIt) {
  // Leg starts without any ApplyKitBuddy, so the entry has to create one. Resolving a component
  // for writing can therefore change the scene, unlike the look-up behind an object reference,
  // which reports an absent component as an error.
  FieldApplyEntry entry("Body/Leg", "ApplyKitBuddy", "level", "3");
  entry.ApplyValue(root);

  auto* buddy = leg->GetComponent<ApplyKitBuddy>();
  ASSERT_NE(buddy, nullptr);
  EXPECT_EQ(buddy->level, 3);
  EXPECT_TRUE(
      log.Has(LogLevel::Warning, "[ResolveComponent] Component 'ApplyKitBuddy' not found, creating new one..."));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ResolveComponent] Created new component 'ApplyKitBuddy' on 'Leg'"));
  EXPECT_TRUE(
      log.Has(LogLevel::Info, "[ResolveType] Tìm thấy type 'ApplyKitBuddy' theo tên trong assembly 'TypeRegistry'"));

  entry.ApplyValue(root);  // the second time it is found
  // The size shows that the second run reused the component; adding another would also have left a
  // level of 3 behind and gone unnoticed by a value check.
  EXPECT_EQ(leg->GetComponents<ApplyKitBuddy>().size(), 1u);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ResolveComponent] Found existing component 'ApplyKitBuddy' on 'Leg'"));
}

struct AddressingFailure {
  const char* label;
  const char* path;
  const char* componentType;
  const char* field;
  const char* text;
  // Compared with the whole line at error level, so a changed wording or tag breaks the row.
  const char* error;  // the line that names the failure
};
void PrintTo(const AddressingFailure& c, std::ostream* os) { *os << c.label; }

class FieldAddressingTest : public FieldApplyEntryTest, public ::testing::WithParamInterface<AddressingFailure> {};

// Every stage that can fail must name its own reason, leave no success line and clear the
// in-progress state, because an entry stuck in progress would skip later requests.
TEST_P(FieldAddressingTest, FailsWithAClearErrorAndEndsTheApplication) {
  const AddressingFailure& c = GetParam();
  FieldApplyEntry entry(c.path, c.componentType, c.field, c.text);
  entry.ApplyValue(root);
  EXPECT_TRUE(log.Has(LogLevel::Error, c.error)) << ::testing::PrintToString(log.Texts(LogLevel::Error));
  EXPECT_FALSE(entry.IsApplying());
  EXPECT_FALSE(log.Contains("✅ SUCCESS"));
}

// The rows follow the order of the work: child, type, component, field, value. \"FieldApplyEntry\"
// gets past the type look-up and fails one step later, when a component is to be made from it.
// \"hidden\" is private to ApplyKitBase and not reachable through the derived class, while
// \"secret\", private to ApplyKitTarget itself, converts in the table above. Empty text with no
// reference path counts as no value, even for a string field.
INSTANTIATE_TEST_SUITE_P(
    Failures, FieldAddressingTest,
    ::testing::Values(
        AddressingFailure{"MissingChild", "Body/Nope", "ApplyKitTarget", "count", "1",
                          "[ResolveComponent] Lỗi: Không tìm thấy Transform tại path 'Body/Nope' từ root 'Root'. "
                          "Hierarchy: Root"},
        AddressingFailure{"UnknownType", "", "NoSuchComponent", "count", "1",
                          "[ResolveType] Lỗi: Không tìm thấy type 'NoSuchComponent' trong bất kỳ assembly nào"},
        AddressingFailure{"NotAComponentType", "", "FieldApplyEntry", "count", "1",
                          "[ResolveComponent] Failed to create component 'FieldApplyEntry'"},
        AddressingFailure{"UnknownField", "", "ApplyKitTarget", "nope", "1",
                          "[ApplyValueInternal] Field 'nope' not found on ApplyKitTarget"},
        AddressingFailure{"PrivateFieldOfABase", "", "ApplyKitTarget", "hidden", "1",
                          "[ApplyValueInternal] Field 'hidden' not found on ApplyKitTarget"},
        AddressingFailure{"EmptyText", "", "ApplyKitTarget", "text", "",
                          "[ApplyValueInternal] No valid value to set for text"}),
    [](const ::testing::TestParamInfo<AddressingFailure>& info) { return std::string(info.param.label); });

TEST_F(FieldApplyEntryTest, MissingRootIsReported) {
  FieldApplyEntry entry("", "ApplyKitTarget", "count", "1");
  entry.ApplyValue(nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "[ApplyValueInternal] Scene root is null"));
  // Called directly because ApplyValue reports a null root under its own tag; this brings out the
  // resolver's message, which also names the field.
  EXPECT_EQ(entry.ResolveComponent(nullptr), nullptr);
  EXPECT_TRUE(
      log.Has(LogLevel::Error, "[ResolveComponent] Lỗi: Scene root là null khi resolve component cho field 'count'"));
}

// ---------------------------------------------------------------------------------------------
// Object references

TEST_F(FieldApplyEntryTest, ObjectFieldsTakeTheObjectAtTheReferencePath) {
  // The component must be there before the reference is resolved, since this look-up does not
  // create one.
  leg->AddComponent<ApplyKitBuddy>();
  auto* comp = root->GetComponent<ApplyKitTarget>();

  // The empty text leaves the reference path as the only source of a value. The component path is
  // empty too, so the field on the root is written while the object comes from Body/Arm. Without a
  // host the work is done before the call returns, so a temporary entry is enough.
  FieldApplyEntry("", "ApplyKitTarget", "target", "", "Body/Arm").ApplyValue(root);
  EXPECT_EQ(comp->target.get(), &arm->transform());
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ApplyValueInternal] Field 'target' is KeltoEngine.Object, loading from path"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[LoadObject] Returning Transform 'Arm'"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ApplyValueInternal] Setting target = 'Arm (Transform)'"));

  // The field's type decides what is taken from the object found: its transform for target, a
  // component of the matching type here, and the object itself for anchor.
  FieldApplyEntry("", "ApplyKitTarget", "buddy", "", "Body/Leg").ApplyValue(root);
  EXPECT_EQ(comp->buddy.get(), leg->GetComponent<ApplyKitBuddy>());
  EXPECT_TRUE(log.Has(LogLevel::Info, "[LoadObject] Found component 'ApplyKitBuddy' on 'Leg'"));

  FieldApplyEntry("", "ApplyKitTarget", "anchor", "", "Body").ApplyValue(root);
  EXPECT_EQ(comp->anchor.get(), body);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ApplyValueInternal] Setting anchor = 'Body'"));

  // An absolute path starts at a top-level object of the scene.
  SceneObject& elsewhere = Make("Elsewhere");
  // Elsewhere has no parent, so a path relative to the root passed in could not reach it; the
  // absolute mode is what makes this resolve, and the logged path gains a leading slash.
  FieldApplyEntry("", "ApplyKitTarget", "target", "", "Elsewhere", Mode::AbsoluteScenePath).ApplyValue(root);
  EXPECT_EQ(comp->target.get(), &elsewhere.transform());
  EXPECT_TRUE(log.Has(LogLevel::Info, "[NormalizePath] Final path: '/Elsewhere'"));
}

struct ReferenceFailure {
  const char* label;
  const char* field;
  const char* text;
  // Looked up from the root in the default mode; when empty, the entry converts the text instead.
  const char* referencePath;
  const char* error;
};
void PrintTo(const ReferenceFailure& c, std::ostream* os) { *os << c.label; }

class FieldReferenceFailureTest : public FieldApplyEntryTest, public ::testing::WithParamInterface<ReferenceFailure> {};

// Each failure must leave the reference null and the entry usable. The second run matters as much
// as the first: it proves that neither the in-progress mark nor the attempt count survived.
TEST_P(FieldReferenceFailureTest, LeavesTheFieldAndTheEntryReady) {
  const ReferenceFailure& c = GetParam();
  auto* comp = root->GetComponent<ApplyKitTarget>();
  FieldApplyEntry entry("", "ApplyKitTarget", c.field, c.text, c.referencePath);
  entry.ApplyValue(root);
  EXPECT_TRUE(log.Has(LogLevel::Error, c.error)) << ::testing::PrintToString(log.Texts(LogLevel::Error));
  // All three references are checked in every row, so a write to the wrong field would show as
  // well.
  EXPECT_EQ(comp->target, nullptr);
  EXPECT_EQ(comp->buddy, nullptr);
  EXPECT_EQ(comp->prefab, nullptr);

  // A failing look-up never leaves the entry in progress: the next apply runs in full.
  log.Clear();
  entry.ApplyValue(root);
  EXPECT_FALSE(entry.IsApplying());
  // Attempt 1 again, not 2: the count went back after the first failure. The log was cleared just
  // before, so this line can only come from the second run.
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ApplyValue] Attempt 1/5 - " + std::string(c.field) + " on ApplyKitTarget"));
  EXPECT_FALSE(log.Contains("is already being applied"));
}

// The rows fail at different depths: no object at the path, an object without the component, and a
// field type that is no component at all. The last row has no path, so its text goes to the string
// conversion, which has no rule for a Transform and refuses \"Arm\" even though an object of that
// name exists.
INSTANTIATE_TEST_SUITE_P(
    Failures, FieldReferenceFailureTest,
    ::testing::Values(
        ReferenceFailure{"MissingTarget", "target", "", "Nope", "[LoadObject] Cannot find target at path 'Nope'"},
        ReferenceFailure{"MissingComponent", "buddy", "", "Body",
                         "[LoadObject] Component 'ApplyKitBuddy' not found on 'Body'"},
        ReferenceFailure{"NotAComponentType", "prefab", "", "Body/Arm",
                         "[LoadObject] Type 'Template' is not a component type; cannot take it from 'Arm'"},
        ReferenceFailure{"NoPathFallsBackToText", "target", "Arm", "",
                         "[ConvertStringToType] Lỗi chuyển đổi 'Arm' sang Transform: Invalid cast from 'String' to "
                         "'Transform'."}),
    [](const ::testing::TestParamInfo<ReferenceFailure>& info) { return std::string(info.param.label); });

TEST_F(FieldApplyEntryTest, LaterAppliesRunOnceTheSceneIsFixed) {
  FieldApplyEntry entry("Body/Hand", "ApplyKitTarget", "count", "8");
  // Fails because Body has no child named Hand yet. The same entry is used again below, so a
  // result remembered from this run would break the second one.
  entry.ApplyValue(root);
  EXPECT_FALSE(entry.IsApplying());

  SceneObject& hand = Make("Hand", body);
  auto* comp = hand.AddComponent<ApplyKitTarget>();
  entry.ApplyValue(root);
  EXPECT_EQ(comp->count, 8);
}

// ---------------------------------------------------------------------------------------------
// Writing and verification

TEST_F(FieldApplyEntryTest, SuccessfulSetIsVerifiedLoggedAndRefreshesTheComponentOnce) {
  auto* comp = root->GetComponent<ApplyKitTarget>();
  // Baselines, because adding the component during set-up may already have counted an enable. Only
  // the difference made by the entry is compared.
  const int enables = comp->enables;
  const int disables = comp->disables;

  FieldApplyEntry("", "ApplyKitTarget", "count", "7").ApplyValue(root);
  EXPECT_EQ(comp->count, 7);
  // Exactly one more of each: a successful write switches the component off and on once, so that
  // it picks up the new value, and does not repeat this for every check.
  EXPECT_EQ(comp->enables, enables + 1);
  EXPECT_EQ(comp->disables, disables + 1);
  // One line from each stage, from the attempt through type, component, field and conversion to
  // the verified write. Their order is not checked, and neither is their level.
  for (const char* line :
       {"[ApplyValue] Attempt 1/5 - count on ApplyKitTarget", "[ApplyValueInternal] Processing count | Attempts: 1",
        "[ResolveType] Tìm thấy type 'ApplyKitTarget' theo tên trong assembly 'TypeRegistry'",
        "[ResolveComponent] Found existing component 'ApplyKitTarget' on 'Root'",
        "[ApplyValueInternal] Found component ApplyKitTarget on Root",
        "[ForceFieldInit] Field count current value (attempt 3): 0",
        "[ForceFieldInit] Completed initialization for count on ApplyKitTarget",
        "[ApplyValueInternal] Converting string value '7' for count", "[ConvertStringToType] Converting '7' to Int32",
        "[ApplyValueInternal] Setting count = '7'", "[Verify] count: expected=7, actual=7, match=True",
        "[SetFieldStrategies] Strategy 1 (Direct) succeeded", "✅ SUCCESS: ApplyKitTarget.count = '7' on Root"})
    EXPECT_TRUE(log.Has(line)) << line;
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[NormalizePath] Path rỗng hoặc null"));

  // The same value again still passes the direct write: the check compares values.
  log.Clear();
  // The field already holds 7, so a check that looked for a change would reject this write and go
  // on to the toggling strategies.
  FieldApplyEntry("", "ApplyKitTarget", "count", "7").ApplyValue(root);
  EXPECT_TRUE(log.Has("[SetFieldStrategies] Strategy 1 (Direct) succeeded"));

  // A switched-off component is not switched on by the refresh.
  comp->setEnabled(false);
  // Read after switching off, so that any enable counted later must come from the entry.
  const int enablesWhileOff = comp->enables;
  FieldApplyEntry("", "ApplyKitTarget", "count", "9").ApplyValue(root);
  EXPECT_EQ(comp->count, 9);
  // An off-and-on refresh without regard to the earlier state would raise this count and leave the
  // component enabled, changing the scene as a side effect of writing a field.
  EXPECT_EQ(comp->enables, enablesWhileOff);
  EXPECT_FALSE(comp->enabled());
}

struct StrategyCase {
  const char* label;
  const char* field;
  bool takes;
  const char* line;  // the strategy's result line
};
void PrintTo(const StrategyCase& c, std::ostream* os) { *os << c.label; }

class FieldStrategyTest : public FieldApplyEntryTest, public ::testing::WithParamInterface<StrategyCase> {};

// Strategies run from mildest to strongest: a direct write, a write around a component toggle,
// then one around an object toggle. After each, the field is read back, and the first match ends
// the search. The result line tells which strategy got through.
TEST_P(FieldStrategyTest, FallsBackUntilTheValueIsVerified) {
  const StrategyCase& c = GetParam();
  // Added to the bare Leg, so a toggle of the object affects no other component under test.
  auto* picky = leg->AddComponent<ApplyKitPicky>();
  FieldApplyEntry("Body/Leg", "ApplyKitPicky", c.field, "5").ApplyValue(root);

  EXPECT_TRUE(log.Has(c.line)) << ::testing::PrintToString(log.Texts());
  const engine::FieldInfo* field = picky->type()->FindField(c.field);
  // Rows that never take the value expect 0: one field keeps its initial value, and the other has
  // a getter that returns 0.
  EXPECT_EQ(field->get(picky).asInt(), c.takes ? 5 : 0);
  EXPECT_EQ(log.Contains("✅ SUCCESS: ApplyKitPicky."), c.takes);
  if (!c.takes) {
    EXPECT_TRUE(log.Has(LogLevel::Error, "❌ FAILED: Could not set ApplyKitPicky." + std::string(c.field) + " = '5'"));
  }
  // The strategies switch things off to get a write through, so both states must be back on at the
  // end, including after a total failure or an exception from the setter.
  EXPECT_TRUE(picky->enabled());
  EXPECT_TRUE(leg->activeSelf());
}

// whenDisabled drops the direct write because the component is enabled, and takes it while
// switched off. afterToggle gets nothing from that, as its counter moves only when the object goes
// inactive; the object toggle lifts it from 0 to 1 and opens the field. The exception from
// \"throwing\" does not leave ApplyValue: its text, \"locked\", ends up in the result line.
INSTANTIATE_TEST_SUITE_P(
    Strategies, FieldStrategyTest,
    ::testing::Values(StrategyCase{"ComponentToggle", "whenDisabled", true,
                                   "[SetFieldStrategies] Strategy 2 (MonoBehaviour toggle) succeeded"},
                      StrategyCase{"ObjectToggle", "afterToggle", true,
                                   "[SetFieldStrategies] Strategy 3 (GameObject toggle) succeeded"},
                      StrategyCase{"NeverTakes", "never", false, "[SetFieldStrategies] All strategies failed"},
                      StrategyCase{"SetterFails", "throwing", false,
                                   "[SetFieldStrategies] Exception in all strategies: locked"}),
    [](const ::testing::TestParamInfo<StrategyCase>& info) { return std::string(info.param.label); });

TEST_F(FieldApplyEntryTest, VerificationReportsWhatWasReadBack) {
  leg->AddComponent<ApplyKitPicky>();
  FieldApplyEntry("Body/Leg", "ApplyKitPicky", "never", "5").ApplyValue(root);
  // The count also proves that no strategy was left out or tried twice before the entry gave up.
  EXPECT_EQ(CountLines("[Verify] never: expected=5, actual=0, match=False"), 3u);  // once per strategy
}

// ---------------------------------------------------------------------------------------------
// The waiting form: bounded retries on a host's routines

class FieldRetryTest : public FieldApplyEntryTest {
 protected:
  // The host stands on an object of its own, so it can be destroyed or switched off without
  // touching the components being written.
  void SetUp() override {
    FieldApplyEntryTest::SetUp();
    host = Make("Host").AddComponent<ApplyKitHost>();
    leg->AddComponent<ApplyKitPicky>();
  }
  size_t Attempts(const std::string& field) const {
    size_t n = 0;
    for (const std::string& t : log.Texts())
      if (t.starts_with("[ApplyValueInternal] Processing " + field + " | Attempts: ")) ++n;
    return n;
  }
  ApplyKitHost* host = nullptr;
};

// Uses a field that refuses every write, so only the attempt limit can end the work. The counts
// are read at several moments to fix the timing as well: none on return or after one frame, one
// after the second frame, and five in the end.
TEST_F(FieldRetryTest, GivesUpAfterFiveAttemptsWithoutLeavingTheEntryApplying) {
  auto entry = std::make_shared<FieldApplyEntry>("Body/Leg", "ApplyKitPicky", "never", "5");
  entry->ApplyValue(root, host);
  // True as soon as the call returns, before any attempt has been made; this is what lets a second
  // request be turned away.
  EXPECT_TRUE(entry->IsApplying());
  EXPECT_EQ(Attempts("never"), 0u);  // nothing yet: it waits two frames and the end of the next
  Frames(1);
  EXPECT_EQ(Attempts("never"), 0u);
  Frames(1);
  EXPECT_EQ(Attempts("never"), 1u);

  // Asked again while it waits: skipped.
  entry->ApplyValue(root, host);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[ApplyValue] never is already being applied (attempt 1), skipping..."));

  Frames(120);
  // Five in all, although ApplyValue was called twice: the skipped call neither started a second
  // routine nor used up an attempt.
  EXPECT_EQ(Attempts("never"), 5u);
  // Runs to 4 because only those failures lead to another try. After failure 1 the next line
  // announces attempt 2/5, and after failure 4 it announces 5/5.
  for (int attempt = 1; attempt <= 4; ++attempt) {
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "[ApplyWithWait] Failed (attempt " + std::to_string(attempt) + "), retrying in 0.1s..."));
    EXPECT_TRUE(log.Has("[ApplyValue] Attempt " + std::to_string(attempt + 1) + "/5 - never on ApplyKitPicky"));
  }
  EXPECT_EQ(CountLines("[ApplyValue] Max attempts (5) reached for never on ApplyKitPicky"), 1u);
  // The fifth failure is the last, so it must not promise a retry; the line about the maximum
  // takes its place.
  EXPECT_FALSE(log.Contains("[ApplyWithWait] Failed (attempt 5)"));
  EXPECT_FALSE(entry->IsApplying());
  // Back at 0, so a later request gets its full five attempts.
  EXPECT_EQ(entry->ApplyAttempts(), 0);
}

TEST_F(FieldRetryTest, CompletesOnALaterAttempt) {
  // Hand does not exist yet, so the first attempt must fail at the path look-up.
  auto entry = std::make_shared<FieldApplyEntry>("Body/Hand", "ApplyKitTarget", "count", "4");
  entry->ApplyValue(root, host);
  // Just enough frames for the first attempt. The object is made after it has failed and before
  // the 0.1 s delay has passed, so the second attempt finds it.
  Frames(2);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "[ApplyWithWait] Failed (attempt 1), retrying in 0.1s..."));
  auto* comp = Make("Hand", body).AddComponent<ApplyKitTarget>();

  Frames(30);
  // The child path is resolved anew on each attempt; had the first failure been kept, the new
  // component would never receive the 4.
  EXPECT_EQ(comp->count, 4);
  EXPECT_TRUE(log.Has(LogLevel::Info, "[ApplyWithWait] Completed count after 2 attempts"));
  EXPECT_FALSE(entry->IsApplying());
  EXPECT_EQ(entry->ApplyAttempts(), 0);
}

TEST_F(FieldRetryTest, AnApplicationEndsWithItsHost) {
  auto entry = std::make_shared<FieldApplyEntry>("", "ApplyKitTarget", "count", "6");
  entry->ApplyValue(root, host);
  // Destroyed while the routine still waits, before its first attempt. The in-progress state must
  // clear right here, as no later step of the routine will run to do it.
  world().Destroy(&host->sceneObject());
  EXPECT_FALSE(entry->IsApplying());
  // Well past the two frames a first attempt needs, so a routine that outlived its host would have
  // written 6 by now.
  Frames(10);
  EXPECT_EQ(root->GetComponent<ApplyKitTarget>()->count, 0);

  // The entry is free for the next application.
  entry->ApplyValue(root);
  // Without a host the write happens within the call, so no frames are needed before reading the
  // value.
  EXPECT_EQ(root->GetComponent<ApplyKitTarget>()->count, 6);

  // An inactive host cannot run the wait: the scheduler says so and nothing stays under way.
  ApplyKitHost* sleeping = Make("Sleeping").AddComponent<ApplyKitHost>();
  // Switched off before the request. The entry must not stay marked as applying when its routine
  // could not start, or it would turn away every later call.
  sleeping->sceneObject().SetActive(false);
  entry->ApplyValue(root, sleeping);
  EXPECT_FALSE(entry->IsApplying());
}

TEST_F(FieldRetryTest, AnEntryFreedWhileItWaitsStopsItsRoutine) {
  auto entry = std::make_shared<FieldApplyEntry>("", "ApplyKitTarget", "count", "6");
  entry->ApplyValue(root, host);
  // Confirms that a routine really is waiting; otherwise the zero below would prove nothing.
  EXPECT_EQ(world().routines().CountOwnedBy(*host), 1u);
  // Drops the test's pointer. The routine's count falls to 0 before another frame runs, so the
  // waiting routine does not keep the entry alive and cannot wake up to a freed one.
  entry.reset();
  EXPECT_EQ(world().routines().CountOwnedBy(*host), 0u);
  Frames(10);
  EXPECT_EQ(root->GetComponent<ApplyKitTarget>()->count, 0);
}

TEST_F(FieldApplyEntryTest, CopiesCarryTheStoredFieldsOnly) {
  // Every stored field gets a value other than its default, including the path mode, so a field
  // left out of the copy would show.
  FieldApplyEntry original("Body", "ApplyKitTarget", "count", "1", "Arm", Mode::AbsoluteScenePath);
  FieldApplyEntry copy(original);
  EXPECT_EQ(copy.relativePath, "Body");
  EXPECT_EQ(copy.componentType, "ApplyKitTarget");
  EXPECT_EQ(copy.fieldName, "count");
  EXPECT_EQ(copy.stringValue, "1");
  EXPECT_EQ(copy.objectReferencePath, "Arm");
  EXPECT_EQ(copy.referencePathMode, Mode::AbsoluteScenePath);
  EXPECT_FALSE(copy.IsApplying());
  EXPECT_TRUE(copy.IsValid());
  // An entry needs both a component type and a field name; leaving either empty makes it invalid,
  // whatever the text holds.
  EXPECT_FALSE(FieldApplyEntry("", "", "count", "1").IsValid());
  EXPECT_FALSE(FieldApplyEntry("", "ApplyKitTarget", "", "1").IsValid());
}

}  // namespace

// Placed after the unnamed namespace closes; the class can still be named here because such a
// namespace's members stay visible in the same source file.
SKATE_REGISTER_TYPE(ApplyKitHost)
