// Plain records as JSON: field order, compact and pretty forms, nested records and lists, reading
// back, and text that is not JSON.

#include <gtest/gtest.h>

#include "engine/reflect/json_record.h"
#include "tests/engine/reflect/reflect_test_types.h"

namespace {

// The first argument of each Field call is the JSON key and the order of the calls is the order of
// the keys, so typeName is written as "type" and comes first. Reordering Bind changes the exact
// strings expected below.
struct Wrapper : engine::Record {
  SKATE_TYPE(Wrapper, engine::Record)
  std::string typeName;  // "type" in JSON: the C++ name is taken by Reflected::type()
  std::string str;
  int integer = 0;
  float flt = 0;
  bool boolean = false;
  static void Bind(engine::TypeBuilder<Wrapper>& t) {
    t.Field("type", &Wrapper::typeName);
    t.Field("str", &Wrapper::str);
    t.Field("integer", &Wrapper::integer);
    t.Field("flt", &Wrapper::flt);
    t.Field("boolean", &Wrapper::boolean);
  }
};

struct Item : engine::Record {
  SKATE_TYPE(Item, engine::Record)
  std::string key;
  std::string value;
  static void Bind(engine::TypeBuilder<Item>& t) {
    t.Field("key", &Item::key);
    t.Field("value", &Item::value);
  }
};

// Puts a list of records, a record from the shared test types, an enumeration and a vector into
// one object, so a single round trip passes through each of these nested forms.
struct Document : engine::Record {
  SKATE_TYPE(Document, engine::Record)
  std::vector<Item> items;
  rt::Stats stats;
  rt::Mood mood = rt::Mood::Calm;
  engine::Vec3 where{0.0f};
  static void Bind(engine::TypeBuilder<Document>& t) {
    t.Field("items", &Document::items);
    t.Field("stats", &Document::stats);
    t.Field("mood", &Document::mood);
    t.Field("where", &Document::where);
  }
};

}  // namespace

// Names in the unnamed namespace above can still be used unqualified here, because the
// registrations are in the same translation unit.
SKATE_REGISTER_TYPE(Wrapper)
SKATE_REGISTER_TYPE(Item)
SKATE_REGISTER_TYPE(Document)

namespace {

TEST(JsonRecord, CompactFormKeepsFieldOrder) {
  Wrapper w;
  w.typeName = "int";
  w.integer = 250;
  // Fields left at their defaults are written too, and a zero float keeps its fraction as 0.0,
  // while the int is written as plain 250.
  EXPECT_EQ(engine::ToJson(w), R"({"type":"int","str":"","integer":250,"flt":0.0,"boolean":false})");
  w.typeName = "float";
  w.flt = 0.1f;
  // 0.1f widened to double is about 0.10000000149; the text has to be the short form 0.1. integer
  // still holds 250 from the first half.
  EXPECT_EQ(engine::ToJson(w), R"({"type":"float","str":"","integer":250,"flt":0.1,"boolean":false})");
}

TEST(JsonRecord, NestedRecordsAndListsRoundTripInPrettyForm) {
  Document doc;
  Wrapper w;
  w.typeName = "string";
  w.str = "a \"quoted\" café";
  doc.items = {{}, {}};
  doc.items[0].key = "root.coin";
  // The value is itself JSON text stored in a string, so its quotes are escaped again when doc is
  // written. Reading w.str back therefore takes two FromJson calls, one for the document and one
  // for this string.
  doc.items[0].value = engine::ToJson(w);
  doc.items[1].key = "root.boards[0].isUnlocked";
  doc.stats.level = 3;
  doc.stats.scores = {5, 8};
  doc.mood = rt::Mood::Happy;
  doc.where = {1, -2.5f, 0.3f};

  std::string text = engine::ToJson(doc, engine::JsonStyle::Pretty);
  // The 32 characters cover the opening lines and end five spaces into the third level, which
  // fixes the indent at four spaces per level and one list element per line.
  EXPECT_EQ(text.substr(0, 32), "{\n    \"items\": [\n        {\n     ");
  EXPECT_NE(text.find("\"mood\": \"Happy\""), std::string::npos);
  EXPECT_NE(text.find("0.3"), std::string::npos);

  Document back = engine::FromJson<Document>(text);
  ASSERT_EQ(back.items.size(), 2u);
  EXPECT_EQ(back.items[0].value, doc.items[0].value);
  EXPECT_EQ(engine::FromJson<Wrapper>(back.items[0].value).str, w.str);
  EXPECT_EQ(back.items[1].key, "root.boards[0].isUnlocked");
  EXPECT_EQ(back.stats.scores, (std::vector<int>{5, 8}));
  EXPECT_EQ(back.mood, rt::Mood::Happy);
  EXPECT_EQ(back.where, doc.where);
  // Writing the copy again must give identical text, which also covers what is not compared above,
  // such as stats.level and the empty value of the second item.
  EXPECT_EQ(engine::ToJson(back, engine::JsonStyle::Pretty), text);
}

TEST(JsonRecord, ReadingKeepsAbsentFieldsIgnoresUnknownOnesAndRefusesNonJson) {
  Wrapper w;
  w.str = "kept";
  // The unknown key holds an array, so the reader has to step over a whole nested value and not
  // just a single token.
  engine::FromJsonOverwrite(R"({"integer": 5, "unknown": [1, 2]})", w);
  EXPECT_EQ(w.integer, 5);
  EXPECT_EQ(w.str, "kept");
  EXPECT_THROW(engine::FromJsonOverwrite("{\"integer\": ", w), engine::JsonError);
  // A well-formed array is refused as well: the top level has to be an object to fill a record.
  // The other two inputs are an object cut off after its colon and empty text.
  EXPECT_THROW(engine::FromJsonOverwrite("[1, 2]", w), engine::JsonError);
  EXPECT_THROW(engine::FromJsonOverwrite("", w), engine::JsonError);
}

}  // namespace
