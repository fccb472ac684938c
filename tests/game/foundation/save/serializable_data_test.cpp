// The saved-game document: keys, wrapper format, writer and reader walks.

#include "game/foundation/save/serializable_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "tests/game/foundation/save/save_test_types.h"
#include "tests/support/world_test.h"

namespace {

using skate::SaveFormatError;
using skate::SerializableData;
using skate::save_test::SaveTestBoard;
using skate::save_test::SaveTestRoot;
using skate::save_test::SaveTestRow;
using Wrapper = SerializableData::Wrapper;

std::vector<std::string> Keys(const SerializableData& d) {
  std::vector<std::string> out;
  for (const auto& item : d.items) out.push_back(item.key);
  return out;
}

const std::string* ValueOf(const SerializableData& d, const std::string& key) {
  for (const auto& item : d.items)
    if (item.key == key) return &item.value;
  return nullptr;
}

// A root with every kind of place a saved field can sit, filled with values unlike the defaults.
struct Graph {
  std::vector<std::unique_ptr<SaveTestBoard>> boards;
  SaveTestRoot root;

  Graph() {
    for (int i = 0; i < 3; ++i) {
      boards.push_back(std::make_unique<SaveTestBoard>());
      boards.back()->isUnlocked = i != 1;
      boards.back()->speed_current_rate = 10 + i;
      boards.back()->price = 999;
    }
    root.coin = 250;
    root.volume = 0.1f;
    root.playerName = "Tiền \"thưởng\" 🎁\n";
    root.music = true;
    root.notSaved = 5;
    root.current_board = boards[2].get();
    root.boards = {boards[0].get(), boards[1].get(), boards[2].get()};
    root.rows = {SaveTestRow(), SaveTestRow()};
    root.rows[0].stars = 3;
    root.rows[1].label = "gold";
    root.sharedRows = {std::make_shared<SaveTestRow>()};
    root.sharedRows[0]->stars = 7;
    root.numbers = {1, 2};
    root.basePublic = 11;
    root.protectedField() = 12;
    root.privateField() = 13;
  }
};

TEST(SaveDocumentTest, WrapperJsonNamesOneTypeAndKeepsTheOthersAtDefaults) {
  struct Case {
    engine::Value value;
    const char* json;
  };
  const Case cases[] = {
      {engine::Value(250), R"({"type":"int","str":"","integer":250,"flt":0.0,"boolean":false})"},
      {engine::Value(0), R"({"type":"int","str":"","integer":0,"flt":0.0,"boolean":false})"},
      {engine::Value("abc"), R"({"type":"string","str":"abc","integer":0,"flt":0.0,"boolean":false})"},
      {engine::Value(0.1f), R"({"type":"float","str":"","integer":0,"flt":0.1,"boolean":false})"},
      {engine::Value(3.0f), R"({"type":"float","str":"","integer":0,"flt":3.0,"boolean":false})"},
      {engine::Value(true), R"({"type":"bool","str":"","integer":0,"flt":0.0,"boolean":true})"},
      {engine::Value(int64_t{5}), R"({"type":"","str":"","integer":0,"flt":0.0,"boolean":false})"},
      {engine::Value(), R"({"type":"","str":"","integer":0,"flt":0.0,"boolean":false})"},
  };
  for (const Case& c : cases) {
    Wrapper w(c.value);
    EXPECT_EQ(w.ToJson(), c.json);
    Wrapper back = Wrapper::FromJson(c.json);
    EXPECT_EQ(back.GetValue(), w.type.empty() ? engine::Value() : c.value) << c.json;
  }
}

TEST(SaveDocumentTest, EverySupportedTypeRoundTripsExactly) {
  const engine::Value values[] = {
      engine::Value(std::numeric_limits<int>::min()), engine::Value(std::numeric_limits<int>::max()),
      engine::Value(-0.0f), engine::Value(1e-38f), engine::Value(3.4028235e38f), engine::Value(0.3f),
      engine::Value(""), engine::Value("\"quoted\" \\ \u0001 ti\u1ebfng Vi\u1ec7t"), engine::Value(false),
  };
  for (const engine::Value& v : values) {
    engine::Value back = Wrapper::FromJson(Wrapper(v).ToJson()).GetValue();
    EXPECT_EQ(back, v) << v.ToString();
    if (v.kind() == engine::TypeKind::Float) {
      EXPECT_EQ(std::signbit(back.asFloat()), std::signbit(v.asFloat()));
    }
  }
}

TEST(SaveDocumentTest, DocumentIsPrettyJsonWithEachWrapperAsAnEscapedString) {
  SerializableData d;
  d.items.push_back({"root.coin", Wrapper(engine::Value(250)).ToJson()});
  d.items.push_back({"root.name", Wrapper(engine::Value("abc")).ToJson()});
  EXPECT_EQ(d.ToJson(),
            "{\n"
            "    \"items\": [\n"
            "        {\n"
            "            \"key\": \"root.coin\",\n"
            "            \"value\": \"{\\\"type\\\":\\\"int\\\",\\\"str\\\":\\\"\\\",\\\"integer\\\":250,"
            "\\\"flt\\\":0.0,\\\"boolean\\\":false}\"\n"
            "        },\n"
            "        {\n"
            "            \"key\": \"root.name\",\n"
            "            \"value\": \"{\\\"type\\\":\\\"string\\\",\\\"str\\\":\\\"abc\\\",\\\"integer\\\":0,"
            "\\\"flt\\\":0.0,\\\"boolean\\\":false}\"\n"
            "        }\n"
            "    ]\n"
            "}");
  EXPECT_EQ(SerializableData().ToJson(), "{\n    \"items\": []\n}");
}

class SaveWalkTest : public skate::testing::WorldTest {};

TEST_F(SaveWalkTest, WriterKeysFollowTheWalkThroughAssetsListsAndBases) {
  Graph g;
  SerializableData d(g.root);
  const std::vector<std::string> expected = {
      "root.coin", "root.volume", "root.playerName", "root.music",
      // a data asset in a field: its key is the prefix
      "root.current_board.isUnlocked", "root.current_board.speed_current_rate",
      // a marked list: no item of its own, its elements under "[k]"
      "root.boards[0].isUnlocked", "root.boards[0].speed_current_rate", "root.boards[1].isUnlocked",
      "root.boards[1].speed_current_rate", "root.boards[2].isUnlocked", "root.boards[2].speed_current_rate",
      "root.rows[0].stars", "root.rows[0].label", "root.rows[1].stars", "root.rows[1].label",
      "root.sharedRows[0].stars", "root.sharedRows[0].label",
      // inherited: public and protected fields, after the class's own
      "root.basePublic", "root.baseProtected"};
  EXPECT_EQ(Keys(d), expected);
  // The asset reached through two fields is written under both keys.
  EXPECT_EQ(*ValueOf(d, "root.current_board.speed_current_rate"), *ValueOf(d, "root.boards[2].speed_current_rate"));
  EXPECT_EQ(*ValueOf(d, "root.coin"), R"({"type":"int","str":"","integer":250,"flt":0.0,"boolean":false})");
}

TEST_F(SaveWalkTest, WriterSkipsNullElementsAndNumbersOnlyThePresentOnes) {
  Graph g;
  g.root.current_board = nullptr;
  g.root.boards = {nullptr, g.boards[0].get(), g.boards[2].get(), g.boards[1].get()};
  g.boards[0]->speed_current_rate = 40;
  g.boards[1]->speed_current_rate = 41;
  g.boards.erase(g.boards.begin() + 2);  // a destroyed asset reads as null too
  SerializableData d(g.root);
  EXPECT_EQ(ValueOf(d, "root.current_board.isUnlocked"), nullptr);
  EXPECT_NE(ValueOf(d, "root.boards[0].speed_current_rate")->find("\"integer\":40"), std::string::npos);
  EXPECT_NE(ValueOf(d, "root.boards[1].speed_current_rate")->find("\"integer\":41"), std::string::npos);
  EXPECT_EQ(ValueOf(d, "root.boards[2].isUnlocked"), nullptr);

  // The reader numbers the same way, so each element gets its own values back.
  g.boards[0]->speed_current_rate = g.boards[1]->speed_current_rate = 0;
  SerializableData::FromJson(d.ToJson()).ApplyToDataCenter(g.root, "root");
  EXPECT_EQ(g.boards[0]->speed_current_rate, 40);
  EXPECT_EQ(g.boards[1]->speed_current_rate, 41);
}

TEST_F(SaveWalkTest, FieldsTheDocumentCannotHoldAreLeftOutWithAWarning) {
  Graph g;
  engine::Template& skin = world().CreateTemplate("Skin");
  g.root.skin = &skin;
  g.root.volume = std::numeric_limits<float>::quiet_NaN();
  SerializableData d(g.root);
  for (const char* key : {"root.bigNumber", "root.spot", "root.skin", "root.volume"})
    EXPECT_EQ(ValueOf(d, key), nullptr) << key;
  for (const auto& item : d.items) EXPECT_EQ(item.value.find("\"type\":\"\""), std::string::npos) << item.key;
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "[SerializableData] Saved field root.bigNumber is a Int64, which the save cannot hold; left out."));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "[SerializableData] Saved field root.spot is a Vector3, which the save cannot hold; left out."));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "[SerializableData] Saved field root.skin is a Template, which the save cannot hold; left out."));
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "[SerializableData] Saved field root.volume holds NaN, which the save cannot hold; left out."));
}

TEST_F(SaveWalkTest, ReaderRestoresEverySavedFieldThroughTheDocumentText) {
  Graph saved;
  std::string json = SerializableData(saved.root).ToJson();

  Graph live;  // the same shape, every saved value reset
  for (auto& b : live.boards) b->isUnlocked = false, b->speed_current_rate = 0;
  live.root.coin = 0;
  live.root.volume = 0;
  live.root.playerName.clear();
  live.root.music = false;
  live.root.rows = {SaveTestRow(), SaveTestRow()};
  live.root.sharedRows[0]->stars = 0;
  live.root.basePublic = live.root.protectedField() = live.root.privateField() = 0;
  live.root.notSaved = 77;

  SerializableData::FromJson(json).ApplyToDataCenter(live.root, "root");
  EXPECT_EQ(live.root.coin, 250);
  EXPECT_EQ(live.root.volume, 0.1f);
  EXPECT_EQ(live.root.playerName, saved.root.playerName);
  EXPECT_TRUE(live.root.music);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(live.boards[i]->isUnlocked, saved.boards[i]->isUnlocked) << i;
    EXPECT_EQ(live.boards[i]->speed_current_rate, 10 + i) << i;
    EXPECT_EQ(live.boards[i]->price, 999) << i;
  }
  // Records kept by value in a list get their restored copies back.
  EXPECT_EQ(live.root.rows[0].stars, 3);
  EXPECT_EQ(live.root.rows[1].label, "gold");
  EXPECT_EQ(live.root.sharedRows[0]->stars, 7);
  EXPECT_EQ(live.root.basePublic, 11);
  EXPECT_EQ(live.root.protectedField(), 12);
  EXPECT_EQ(live.root.privateField(), 0);  // never written, never read
  EXPECT_EQ(live.root.notSaved, 77);
}

TEST_F(SaveWalkTest, ReaderTakesWhatMatchesAndLeavesTheRest) {
  Graph g;
  g.root.boards.resize(2);  // the live list is shorter than the saved one
  g.root.coin = 5;
  g.root.playerName = "kept";
  // Written by hand, as another build might: members in another order, spaces, numbers in other forms,
  // an int for a float field, a float for an int field, a wrapper of no known type, unknown keys.
  std::string json = R"({ "items" : [
      {"value": "{\"integer\": 250.0, \"type\": \"int\"}", "key": "root.volume"},
      {"key": "root.boards[0].speed_current_rate", "value": "{\"type\":\"float\",\"flt\":2.5}"},
      {"key": "root.boards[1].speed_current_rate", "value": "{\"type\":\"float\",\"flt\":3.5}"},
      {"key": "root.boards[2].speed_current_rate", "value": "{\"type\":\"int\",\"integer\":9}"},
      {"key": "root.music", "value": "{\"type\":\"string\",\"str\":\"True\"}"},
      {"key": "root.playerName", "value": "{\"type\":\"\",\"str\":\"x\"}"},
      {"key": "root.nothing.here", "value": "{\"type\":\"int\",\"integer\":1}"},
      {"key": "root.basePublic", "value": "{\"type\":\"int\",\"integer\":1e2}"},
      {"key": "root.basePublic", "value": "{\"type\":\"int\",\"integer\":5}"}
  ]})";
  SerializableData::FromJson(json).ApplyToDataCenter(g.root, "root");
  EXPECT_EQ(g.root.volume, 250.0f);
  EXPECT_EQ(g.boards[0]->speed_current_rate, 2);  // ties go to the even number
  EXPECT_EQ(g.boards[1]->speed_current_rate, 4);
  EXPECT_EQ(g.boards[2]->speed_current_rate, 12);  // not in the live list any more
  EXPECT_TRUE(g.root.music);
  EXPECT_EQ(g.root.playerName, "kept");
  EXPECT_EQ(g.root.coin, 5);
  EXPECT_EQ(g.root.basePublic, 100);  // the first item of a key wins
}

// Every value is read and converted before any is assigned: a document with one value that a marked
// field cannot take changes nothing, not the fields before it in the walk, nor records kept by value.
TEST_F(SaveWalkTest, AValueThatCannotBeReadOrConvertedChangesNoField) {
  struct Case {
    const char* value;  // for root.basePublic, the last field of the walk
    bool conversion;    // a conversion error rather than a wrapper that cannot be read
    const char* message;
  };
  const Case cases[] = {
      {R"({\"type\":\"string\",\"str\":\"loud\"})", true, "The text 'loud' is not a valid Int32."},
      {R"({\"type\":\"float\",\"flt\":3e9})", true, "The value 3000000000 is out of range for Int32."},
      {R"({\"type\":\"int\",\"integ)", false,
       "Not a saved game: a value is not valid JSON (item 3, key root.basePublic)"},
      {R"({\"type\":\"float\",\"flt\":1e39})", false,
       "Not a saved game: wrapper member \"flt\" is out of range (item 3, key root.basePublic)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Graph g;
    const std::string json = std::string(R"({"items": [
        {"key": "root.coin", "value": "{\"type\":\"int\",\"integer\":42}"},
        {"key": "root.rows[0].stars", "value": "{\"type\":\"int\",\"integer\":9}"},
        {"key": "root.boards[0].speed_current_rate", "value": "{\"type\":\"int\",\"integer\":9}"},
        {"key": "root.basePublic", "value": ")") + c.value + R"("}]})";
    SerializableData d = SerializableData::FromJson(json);
    try {
      d.CheckApplicable(g.root, "root");
      ADD_FAILURE() << "the check passed";
    } catch (const SaveFormatError& e) {
      EXPECT_FALSE(c.conversion);
      EXPECT_EQ(std::string(e.what()), c.message);
    } catch (const engine::ReflectError& e) {
      EXPECT_TRUE(c.conversion);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_ANY_THROW(d.ApplyToDataCenter(g.root, "root"));
    EXPECT_EQ(g.root.coin, 250);
    EXPECT_EQ(g.root.rows[0].stars, 3);
    EXPECT_EQ(g.boards[0]->speed_current_rate, 10);
    EXPECT_EQ(g.root.basePublic, 11);
  }
}

// What a newer build may have saved: items under keys this build does not read are ignored, whatever
// they hold; the document is read, and the known items restore.
TEST_F(SaveWalkTest, ItemsNoMarkedFieldReadsAreIgnoredWhateverTheyHold) {
  Graph g;
  std::string deep(1000, '[');
  const std::string json = R"({"items": [
      {"key": "root.fromANewerBuild", "value": "not a wrapper"},
      {"key": "root.alsoNew", "value": "{\"type\":\"float\",\"flt\":1e39}"},
      {"key": "root.deep", "value": ")" + deep + R"("},
      {"key": "root.notSaved", "value": "{\"type\":\"string\",\"str\":\"unmarked\"}"},
      {"key": "root.coin", "value": "{\"type\":\"int\",\"integer\":42}"}]})";
  ASSERT_TRUE(SerializableData::IsReadable(json));
  SerializableData::FromJson(json).ApplyToDataCenter(g.root, "root");
  EXPECT_EQ(g.root.coin, 42);
  EXPECT_EQ(g.root.notSaved, 5);
}

TEST(SaveDocumentTest, TextsOfAnotherShapeAreRejectedWithAReason) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string bad[] = {
      "",
      "   ",
      "not json",
      "null",
      "[]",
      "{}",
      R"({"items": {}})",
      R"({"items": [1]})",
      R"({"items": [{"key": "root.coin"}]})",
      R"({"items": [{"key": 1, "value": "{}"}]})",
      R"({"items": [{"key": "root.coin", "value": "{\"type\":\"int\",\"integer\":1}"}]} trailing)",
      R"({"items": [], "later": 2e333})",  // a number no double holds
      R"({"items": [], "later": )" + deep + "}",
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text.substr(0, 80));
    EXPECT_THROW(SerializableData::FromJson(text), SaveFormatError);
    EXPECT_FALSE(SerializableData::IsReadable(text));
  }
  EXPECT_TRUE(SerializableData::IsReadable(R"({"items": [], "version": 2})"));
  try {
    SerializableData::FromJson(R"({"items": [], "later": )" + deep + "}");
  } catch (const SaveFormatError& e) {
    EXPECT_STREQ(e.what(), "Not a saved game: arrays and objects nest deeper than 256 levels");
  }
}

// Values that are not wrappers, or whose numbers their member cannot hold: the document still reads
// (an item no field asks for is ignored), but a marked field that reads one fails the walk.
TEST(SaveDocumentTest, ValuesOfAnotherShapeFailTheFieldThatReadsThem) {
  struct Case {
    std::string value;
    const char* reason;
  };
  const Case cases[] = {
      {"nope", "a value is not valid JSON"},
      {"[]", "a value is not a JSON object"},
      {R"({"type":1})", "wrapper member \"type\" is not a string"},
      {R"({"type":"int","integer":"5"})", "wrapper member \"integer\" is not a number"},
      {R"({"type":"int","integer":1e12})", "wrapper member \"integer\" is not a 32-bit integer"},
      {R"({"type":"int","integer":2.5})", "wrapper member \"integer\" is not a 32-bit integer"},
      {R"({"type":"int","integer":3000000000})", "wrapper member \"integer\" is out of range"},
      {R"({"type":"float","flt":null})", "wrapper member \"flt\" is not a number"},
      {R"({"type":"float","flt":1e39})", "wrapper member \"flt\" is out of range"},
      {R"({"type":"float","flt":-3.5e38})", "wrapper member \"flt\" is out of range"},
      {R"({"type":"float","flt":2e333})", "a value is not valid JSON"},
      {R"({"type":"bool","boolean":1})", "wrapper member \"boolean\" is not true or false"},
      {R"({"type":"int","str":)" + std::string(300, '[') + std::string(300, ']') + "}",
       "a value's arrays and objects nest deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.substr(0, 80));
    try {
      Wrapper::FromJson(c.value);
      ADD_FAILURE() << "read as a wrapper";
    } catch (const SaveFormatError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Not a saved game: ") + c.reason);
    }
    SerializableData d;
    d.items.push_back({"root.coin", c.value});
    SerializableData back = SerializableData::FromJson(d.ToJson());
    SaveTestRoot root;
    EXPECT_THROW(back.ApplyToDataCenter(root, "root"), SaveFormatError);
  }
  // The largest float's own text, a little above it as a double, still reads as the largest float.
  EXPECT_EQ(Wrapper::FromJson(R"({"type":"float","flt":3.4028235e38})").flt, std::numeric_limits<float>::max());
  EXPECT_EQ(Wrapper::FromJson(R"({"type":"float","flt":1e-50})").flt, 0.0f);
}

}  // namespace
