// Data files: scenes with cross references, template instances with overrides, data assets by path,
// unknown types and fields, malformed and unsafe files, and writing documents back out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/reflect/asset_folder.h"
#include "engine/reflect/data_files.h"
#include "engine/reflect/json_limits.h"
#include "engine/render/mesh.h"
#include "tests/engine/reflect/reflect_test_types.h"
#include "tests/support/world_test.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFiles;
using engine::Json;
using engine::LogLevel;

// The tests rely on these values: speed 20 and turbo 3 are what an instance shows where no
// override applies, and the two object levels, Racer and Body, decide where the depth cap is hit.
// The ids 1 to 4 belong to this file alone, so a scene may use the same numbers for other objects.
constexpr const char* kRacerTemplate = R"({"root": {"id": 1, "name": "Racer", "tag": "Player",
  "components": [{"id": 2, "type": "Vehicle", "fields": {"speed": 20, "label": "racer",
      "anchor": {"ref": 3, "component": "Transform"},
      "onArrive": [{"target": {"ref": 4}, "method": "Arrive", "mode": "Void"}]}}],
  "children": [{"id": 3, "name": "Body", "position": [0, 0.5, 0],
      "components": [{"id": 4, "type": "Car", "fields": {"turbo": 3}}]}]}})";

// The model refers to the racer template by path, so loading this asset also brings in a second
// file. SetUp has to write both before a test loads either.
constexpr const char* kHomeGarage =
    R"({"type": "Garage", "name": "Home", "fields": {"capacity": 6, "model": {"asset": "templates/Racer.json"}}})";

// Every key in the order the writer uses, so that writing the loaded scene gives this document back.
constexpr const char* kRoundTripScene = R"({"objects": [
  {"id": 1, "name": "Player", "layer": "Water", "tag": "Player", "static": true,
   "position": [1, 2, 3], "rotation": [0, 1, 0, 0],
   "components": [{"id": 2, "type": "Vehicle", "fields": {
      "speed": 12.5, "mood": "Angry", "buddy": {"ref": 4}, "leader": {"ref": 5},
      "anchor": {"ref": 6, "component": "Transform"}, "garage": {"asset": "boards/Home.json"},
      "gears": [0.1, 2, 3], "stats": {"level": 4, "scores": [1, 2]},
      "sharedStats": {"$type": "BonusStats", "bonus": "gold", "power": 2},
      "extra": {"type": "Car", "value": {"ref": 5}},
      "onArrive": [{"target": {"ref": 5}, "method": "Arrive", "mode": "Void"},
                   {"target": {"ref": 2}, "method": "SetLabel", "mode": "String",
                    "argument": {"type": "String", "value": "hi"}}],
      "tuning": 0.75, "enabled": false}}],
   "children": [{"id": 3, "name": "Child", "active": false, "scale": [2, 2, 2]}]},
  {"id": 4, "name": "Friend",
   "components": [{"id": 5, "type": "Car", "fields": {"turbo": 9, "buddy": {"ref": 7, "path": "Body"},
      "leader": {"ref": 7, "path": "Body", "component": "Car"}}}],
   "children": [{"id": 6, "name": "Seat"}]},
  {"id": 7, "template": "templates/Racer.json", "name": "Racer 7", "position": [5, 0, 0],
   "overrides": [{"component": "Vehicle", "fields": {"label": "P7", "buddy": {"ref": 1}}},
                 {"path": "Body", "component": "Car", "fields": {"turbo": 4}}]}
]})";

// `depth` levels of arrays, one inside the other.
std::string NestedArrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A chain of `depth` objects, each the only child of the one before ("L1" at the top), with `leaf`
// as the last one's children. Written as text: the JSON library's own writer recurses per level.
std::string ChainScene(size_t depth, const std::string& leaf = "") {
  // Each object opens two JSON levels, its own braces and its children array, and the document
  // adds two more. A chain of 12000 objects therefore nests 24002 levels.
  std::string text = R"({"objects": [)";
  // For i = 1 this appends {"name": "L1", "children": [ and leaves both brackets open, so that the
  // next object falls inside them.
  for (size_t i = 1; i <= depth; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
  text += leaf;
  // Closes the levels in bulk, one "]}" per object. The last "]}" in the return ends the "objects"
  // array and the document. With an empty leaf the deepest object simply has an empty children
  // array.
  for (size_t i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

// Gives every test its own asset folder on disk, already holding the racer template and the Home
// garage, and points the engine at it. Tests write further files with Write and then load them
// through the world.
class DataFilesTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The process id keeps test processes running side by side apart, and the test name does so
    // for tests within one process.
    folder_ = fs::temp_directory_path() /
              ("skate-datafiles-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so files left by an interrupted run under the same name
    // are removed first.
    fs::remove_all(folder_);
    engine::AssetFolder::SetOverride(folder_.string());
    Write("templates/Racer.json", kRacerTemplate);
    Write("boards/Home.json", kHomeGarage);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the world goes first, while the folder and its override still
    // stand, then the override, then the files.
    WorldTest::TearDown();
    engine::AssetFolder::SetOverride("");
    fs::remove_all(folder_);
  }
  void Write(const std::string& path, const std::string& text) {
    // Opening an output stream doesn't create missing directories, so they are made here. A path
    // such as "meshes/Tri.json" needs no other preparation.
    fs::create_directories((folder_ / path).parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next load. An existing file is replaced, which lets loops reuse one file name for
    // several cases.
    std::ofstream(folder_ / path) << text;
  }
  // Uses EXPECT rather than ASSERT because the ASSERT macros return without a value and so can't
  // stand in a function that returns a reference.
  engine::Scene& Load(const std::string& name) {
    EXPECT_TRUE(world().LoadScene(name));
    engine::Scene* s = world().FindScene(name);
    EXPECT_NE(s, nullptr);
    return *s;
  }
  // The lookup isn't limited to root objects: the same call finds a leaf 2001 levels down in the
  // long chain test. It must also find inactive objects, as Friend is in the cross reference
  // scene. With no match, at(0) throws and the test fails there instead of reading past the end.
  engine::SceneObject* Root(const std::string& name) { return world().FindObjectsByName(name, true).at(0); }

  fs::path folder_;
};

// Mixes six mistakes with valid data in one scene. Each mistake must cost only its own value,
// component or key, with one warning, while everything beside it still loads.
TEST_F(DataFilesTest, SceneWithCrossReferencesLoadsPastUnknownTypesAndFields) {
  // Player's references to 10 and 11 come before those ids are defined, so they can't be resolved
  // in a single pass from top to bottom. Id 99 is never defined, and "speeed" is misspelt on
  // purpose.
  Write("scenes/Cross.json", R"({"objects": [
    {"id": 1, "name": "Player", "layer": "Water", "tag": "Player", "position": [1, 2, 3], "euler": [0, 90, 0],
     "components": [
       {"id": 2, "type": "Vehicle", "fields": {"leader": {"ref": 11}, "buddy": {"ref": 10}, "speeed": 3,
          "wheels": 3, "garage": {"asset": "boards/Home.json"}, "extra": {"type": "Single", "value": 2.5},
          "mood": "Happy", "label": 5, "anchor": {"ref": 99},
          "onArrive": [{"target": {"ref": 11}, "method": "Arrive", "mode": "Void"}]}},
       {"id": 3, "type": "NoSuchComponent", "fields": {"x": 1}}]},
    {"id": 10, "name": "Friend", "active": false, "colour": "red",
     "children": [{"id": 12, "name": "Seat"}],
     "components": [{"id": 11, "type": "Car", "fields": {"turbo": 9, "offset": [1, 2], "anchor": {"ref": 12}}}]}
  ]})");
  Load("Cross");

  // Messages about a field read as file, Type.field, reason, then the object's name. These checks
  // compare the whole text, so rewording a message in the reader means changing it here too.
  const std::string file = "[DataFile] scenes/Cross.json: ";
  EXPECT_TRUE(log.Has(LogLevel::Warning, file + "unknown component type 'NoSuchComponent' on 'Player'"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, file + "Vehicle has no field 'speeed' on 'Player'"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, file + "Vehicle.label: expected a text, not a whole number on 'Player'"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, file + "Vehicle.anchor: no object or component has the id 99 on 'Player'"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, file + "Car.offset: expected an array of 3 numbers on 'Friend'"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, file + "unknown key 'colour' in 'Friend'"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);

  engine::SceneObject* player = Root("Player");
  engine::SceneObject* friendObj = Root("Friend");
  auto* v = player->GetComponent<rt::Vehicle>();
  auto* car = friendObj->GetComponent<rt::Car>();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(player->components().size(), 2u);  // the transform and the vehicle
  EXPECT_EQ(player->layer(), 4);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->transform().localPosition(), engine::Vec3(1, 2, 3));
  EXPECT_NEAR(player->transform().localEulerAngles().y, 90.0f, 1e-3f);
  // The value 3 differs from the default of 4, so this shows that the field was read although its
  // neighbours "speeed" and "label" were rejected.
  EXPECT_EQ(v->wheels, 3);
  EXPECT_EQ(v->leader.get(), car);  // an id later in the file
  EXPECT_EQ(v->buddy.get(), friendObj);
  EXPECT_EQ(v->mood, rt::Mood::Happy);
  EXPECT_EQ(v->label, "car");  // the unreadable value left the default
  EXPECT_EQ(v->extra, engine::Value(2.5f));
  ASSERT_NE(v->garage.get(), nullptr);
  EXPECT_EQ(v->garage->capacity, 6);
  EXPECT_EQ(v->garage->model->name(), "Racer");
  EXPECT_EQ(car->turbo, 9.0f);
  EXPECT_EQ(car->anchor.get(), &friendObj->FindChild("Seat")->transform());  // an object where a transform is wanted
  EXPECT_FALSE(friendObj->activeSelf());
  EXPECT_TRUE(v->isActiveAndEnabled());  // the scene went live after loading

  // The event's target is a reference as well. Invoking it shows that id 11 was resolved inside
  // the event entry to the same Car that the leader field holds.
  v->onArrive.Invoke();
  EXPECT_EQ(car->calls, std::vector<std::string>{"Arrive"});
}

// The scene ids 1 to 6 overlap the template's own ids 1 to 4. References in the scene must find
// scene objects, and those in the template must find objects of the same instance.
TEST_F(DataFilesTest, OneTemplateGivesSixRacersWithTheirOwnOverrides) {
  Json objects = Json::array();
  for (int i = 1; i <= 6; ++i) {
    Json fields = {{"label", "P" + std::to_string(i)}};
    // The reference starts at the instance with id 1, follows the path to its child Body and picks
    // the Car there. An object inside an instance has no id in the scene file, so a path is the
    // way to reach it.
    if (i > 1) fields["leader"] = {{"ref", 1}, {"path", "Body"}, {"component", "Car"}};
    // The JSON library turns a braced list into an object when each element is a pair that starts
    // with a string, and into an array otherwise. The extra braces around the override therefore
    // give an array holding one object, and the position becomes an array of three numbers.
    objects.push_back({{"id", i},
                       {"template", "templates/Racer.json"},
                       {"name", "Racer " + std::to_string(i)},
                       {"position", {2 * i, 0, 0}},
                       {"overrides", {{{"component", "Vehicle"}, {"fields", fields}}}}});
  }
  Write("scenes/Race.json", Json{{"objects", objects}}.dump());
  engine::Scene& scene = Load("Race");
  ASSERT_EQ(scene.rootCount(), 6);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

  auto* first = Root("Racer 1")->FindChild("Body")->GetComponent<rt::Car>();
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    engine::SceneObject* racer = Root("Racer " + std::to_string(i));
    engine::SceneObject* body = racer->FindChild("Body");
    auto* v = racer->GetComponent<rt::Vehicle>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(racer->transform().position(), engine::Vec3(2.0f * i, 0, 0));
    EXPECT_EQ(v->label, "P" + std::to_string(i));
    EXPECT_EQ(v->speed, 20.0f);
    EXPECT_EQ(v->anchor.get(), &body->transform());  // references inside the template point into this copy
    // Racer 1 gets no leader override and the template sets none, so its leader stays null. The
    // other five must all point at the one Car in racer 1.
    EXPECT_EQ(v->leader.get(), i > 1 ? first : nullptr);
    EXPECT_TRUE(v->isActiveAndEnabled());
    v->onArrive.Invoke();
    // Exactly one entry per Car shows that the events don't share a target. If they all called
    // racer 1's Car, the lists of the others would be empty.
    EXPECT_EQ(body->GetComponent<rt::Car>()->calls, std::vector<std::string>{"Arrive"});
  }
}

TEST_F(DataFilesTest, ScenesTemplatesAndDataAssetsWriteBackTheSameDocument) {
  Write("scenes/RoundTrip.json", kRoundTripScene);
  engine::Scene& scene = Load("RoundTrip");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts());
  // The instance with id 7 has to come back as a template path with its two overrides, not as the
  // expanded objects, and references into it as an id with a path.
  EXPECT_EQ(DataFiles::WriteScene(scene), Json::parse(kRoundTripScene));

  auto* racer = world().assets().Load<engine::Template>("templates/Racer.json");
  ASSERT_NE(racer, nullptr);
  EXPECT_EQ(DataFiles::WriteTemplate(*racer), Json::parse(kRacerTemplate));
  auto* home = world().assets().Load<rt::Garage>("boards/Home.json");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(DataFiles::WriteDataAsset(*home), Json::parse(kHomeGarage));

  // A field changed at run time is what the writer writes.
  Root("Racer 7")->GetComponent<rt::Vehicle>()->label = "changed";
  Json again = DataFiles::WriteScene(scene);
  // Index 2 is Racer 7, the third entry of the scene, and its first override is the Vehicle one.
  // It held "P7" in the file.
  EXPECT_EQ(again["objects"][2]["overrides"][0]["fields"]["label"], "changed");
  // The text form reads back as the same document.
  EXPECT_EQ(Json::parse(DataFiles::Dump(again)), again);
}

TEST_F(DataFilesTest, DataAssetsAreSharedAndCopiesArePrivate) {
  auto* home = world().assets().Load<rt::Garage>("boards/Home.json");
  ASSERT_NE(home, nullptr);
  // A second load by the same path, this time without naming a type, must return the same object
  // and not read a new one.
  EXPECT_EQ(world().assets().Load("boards/Home.json"), home);
  EXPECT_EQ(home->assetPath(), "boards/Home.json");
  rt::Garage& copy = world().InstantiateAsset(*home);
  copy.capacity = 1;
  EXPECT_EQ(home->capacity, 6);
  EXPECT_TRUE(copy.isCopy());
  // The copy is shallow: changing its capacity leaves the shared asset at 6, but both still refer
  // to the same template.
  EXPECT_EQ(copy.model.get(), home->model.get());
}

TEST_F(DataFilesTest, ListsOfVectorsReadFlatOrNestedAndWriteFlat) {
  // The nine vertex numbers make three items of three, and uv gives the same kind of list as
  // nested pairs. The two normals can't fill an item of three, so that field alone is rejected.
  Write("meshes/Tri.json", R"({"type": "Mesh", "name": "Tri", "fields": {"vertices": [0, 0, 0, 1, 0, 0, 0, 1, 0],
      "uv": [[0, 0], [1, 0], [0, 1]], "normals": [0, 1]}})");
  auto* mesh = world().assets().Load<engine::Mesh>("meshes/Tri.json");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertices(), (std::vector<engine::Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(mesh->uv(), (std::vector<engine::Vec2>{{0, 0}, {1, 0}, {0, 1}}));
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "[DataFile] meshes/Tri.json: Mesh.normals: expected a flat array of 3 numbers per item in 'Tri'"));
  EXPECT_EQ(DataFiles::WriteDataAsset(*mesh)["fields"]["uv"], Json::parse("[0, 0, 1, 0, 0, 1]"));
}

// Covers broken syntax, a wrong top level, a template that contains itself, and paths that are
// outside the folder or missing. An error in one file must not take down the rest of the scene
// that uses it.
TEST_F(DataFilesTest, BadFilesAreLoggedErrorsAndNothingBreaks) {
  Write("scenes/Broken.json", R"({"objects": [ {"id": 1, )");
  Write("scenes/NotAScene.json", R"([1, 2, 3])");
  Write("templates/Loop.json", R"({"root": {"name": "Loop", "children": [{"template": "templates/Loop.json"}]}})");
  Write("templates/Bad.json", R"({"root": )");
  Write("scenes/UsesBad.json", R"({"objects": [{"template": "templates/Bad.json", "name": "X"}, {"name": "Kept"}]})");

  // LoadScene returns true here although the text can't be parsed: the scene exists but is empty.
  // It returns false below, where the name is refused or there is no file.
  EXPECT_TRUE(world().LoadScene("Broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[DataFile] scenes/Broken.json: malformed JSON: "));
  EXPECT_EQ(world().FindScene("Broken")->rootCount(), 0);

  world().LoadScene("NotAScene");
  EXPECT_TRUE(log.Has(LogLevel::Error, "[DataFile] scenes/NotAScene.json: a scene file needs an \"objects\" array"));

  // One fault gives two messages: an error that names the template file, and a warning from the
  // scene that names the instance it drops. The sibling "Kept" still loads.
  world().LoadScene("UsesBad");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[DataFile] templates/Bad.json: malformed JSON: "));
  EXPECT_TRUE(log.Has(LogLevel::Warning,
                      "[DataFile] scenes/UsesBad.json: template 'templates/Bad.json' could not be loaded; its "
                      "instance 'X' is left out"));
  EXPECT_NE(world().FindObject("Kept"), nullptr);

  auto* loop = world().assets().Load<engine::Template>("templates/Loop.json");
  ASSERT_NE(loop, nullptr);  // loads without the instance of itself
  EXPECT_EQ(loop->root().childCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[DataFile] templates/Loop.json: the file refers back to itself"));

  EXPECT_EQ(world().assets().Load("../outside.json"), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "[DataFile] '../outside.json' is not a path inside the asset folder"));
  EXPECT_EQ(world().assets().Load("boards/Missing.json"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[DataFile] boards/Missing.json: cannot read the file"));
  // Followed from the scenes folder, this name would lead back to the Broken.json written above.
  // The refusal is thus about the form of the name and not about a missing file.
  EXPECT_FALSE(world().LoadScene("../scenes/Broken"));
  EXPECT_FALSE(world().LoadScene("Missing"));
}

// Arrays nested far beyond any authored file, where an object entry, an id or a record's "$type"
// stands: the file is refused before anything walks it (the JSON library's writer, asked for a
// message, would overflow the stack). Less deep, the same shapes are ordinary warnings that quote a
// short excerpt.
TEST_F(DataFilesTest, DeepNestingIsRefusedBeforeAnythingWalksIt) {
  // Puts the same deep value in three places handled by different parts of the reader. The order
  // of the entries must match the list of expected warnings below, which is walked by index.
  auto shapes = [](const std::string& deep) {
    return std::vector<std::pair<std::string, std::string>>{
        {"entry", deep},
        {"id", R"({"name": "A", "id": )" + deep + "}"},
        {"type", R"({"name": "A", "components": [{"type": "Vehicle", "fields": {"sharedStats": {"$type": )" + deep +
                     "}}}]}"},
    };
  };
  const std::string tooDeep = "arrays and objects nest deeper than " + std::to_string(engine::kMaxDataFileNesting) + " levels";
  for (const auto& [shape, entry] : shapes(NestedArrays(100000))) {
    SCOPED_TRACE(shape);
    log.Clear();
    Write("scenes/Deep.json", R"({"objects": [)" + entry + "]}");
    EXPECT_TRUE(world().LoadScene("Deep"));
    EXPECT_EQ(world().FindScene("Deep")->rootCount(), 0);
    // Comparing the full list shows that the refusal is the only error, with no later complaint
    // about the entry itself. A refused scene stays loaded but empty, while a refused template
    // gives null.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[DataFile] scenes/Deep.json: " + tooDeep});
    Write("templates/Deep.json", R"({"root": {"name": "T", "children": [)" + entry + "]}}");
    EXPECT_EQ(world().assets().Load("templates/Deep.json"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "[DataFile] templates/Deep.json: " + tooDeep));
  }

  // The value begins with 300 opening brackets, of which a message quotes the first 40 and then
  // three dots.
  const std::string excerpt = std::string(40, '[') + "...";
  const std::vector<std::string> warnings = {
      "an object entry must be a JSON object, not " + excerpt,
      "the id of 'A' must be a whole number, not " + excerpt,
      "Vehicle.sharedStats: '" + excerpt + "' is not a kind of Stats on 'A'",
  };
  size_t i = 0;
  for (const auto& [shape, entry] : shapes(NestedArrays(300))) {
    SCOPED_TRACE(shape);
    log.Clear();
    Write("scenes/Deepish.json", R"({"objects": [)" + entry + R"(, {"name": "Kept"}]})");
    world().LoadScene("Deepish");
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"[DataFile] scenes/Deepish.json: " + warnings[i++]});
    EXPECT_NE(world().FindObject("Kept"), nullptr);
  }

  // A value nested past what a value may nest stops its reader, which reports that one field.
  std::string typed;
  // Each list opens an object and an array, so 200 of them nest 400 levels. That is past the 256 a
  // value may have, yet within the file's own cap, so the file is read and only the field fails.
  for (int k = 0; k < 200; ++k) typed += R"({"type": "List<Object>", "value": [)";
  typed += "]}";
  for (int k = 1; k < 200; ++k) typed += "]}";
  log.Clear();
  Write("scenes/DeepValue.json",
        R"({"objects": [{"name": "A", "components": [{"type": "Vehicle", "fields": {"wheels": 6, "extra": )" + typed +
            "}}]}]}");
  world().LoadScene("DeepValue");
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  const std::string warning = log.Texts(LogLevel::Warning)[0];
  // Each enclosing list adds "item 0: " as the failure passes outwards, which is why the text
  // starts with a run of them. Calling rfind with position 0 tests only for a prefix.
  EXPECT_EQ(warning.rfind("[DataFile] scenes/DeepValue.json: Vehicle.extra: item 0: item 0: ", 0), 0u) << warning;
  EXPECT_NE(warning.find("arrays and objects nest deeper than 256 levels on 'A'"), std::string::npos) << warning;
  EXPECT_EQ(Root("A")->GetComponent<rt::Vehicle>()->wheels, 6);
}

// The reader names an object's path only in its messages: building it for every object made a long
// chain load in the cube of its depth. A chain as deep as a scene may nest loads; one deeper is refused
// before any object is made, and so is a template instance that would take its objects deeper.
TEST_F(DataFilesTest, LongChainsLoadUpToTheDepthCapAndDeeperOnesAreRefused) {
  Write("scenes/Chain2000.json",
        ChainScene(2000, R"({"name": "Leaf", "components": [{"type": "Vehicle", "fields": {"nope": 1}}]})"));
  world().LoadScene("Chain2000");
  engine::SceneObject* leaf = world().FindObjectsByName("Leaf", true).at(0);
  size_t depth = 0;
  // The count includes the leaf itself, hence 2001 for a chain of 2000 with a leaf below it.
  for (const engine::SceneObject* o = leaf; o; o = o->parent()) ++depth;
  EXPECT_EQ(depth, 2001u);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  const std::string warning = log.Texts(LogLevel::Warning)[0];
  // The path in a message keeps its end, where the object is.
  EXPECT_EQ(warning.rfind("[DataFile] scenes/Chain2000.json: Vehicle has no field 'nope' on '...", 0), 0u) << warning;
  EXPECT_NE(warning.find("/L1999/L2000/Leaf'"), std::string::npos) << warning;
  // The full path of this leaf would take more than 10,000 characters, so the limit shows that the
  // message was shortened.
  EXPECT_LT(warning.size(), 300u);

  const std::string deeper = "objects nest deeper than " + std::to_string(engine::kMaxHierarchyDepth) + " levels";
  log.Clear();
  // One object more than allowed refuses the whole scene. At two JSON levels per object, the file
  // cap must stay above roughly twice the hierarchy cap, or the other message would appear here.
  Write("scenes/ChainTooDeep.json", ChainScene(engine::kMaxHierarchyDepth + 1));
  EXPECT_TRUE(world().LoadScene("ChainTooDeep"));
  EXPECT_EQ(world().FindScene("ChainTooDeep")->rootCount(), 0);
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[DataFile] scenes/ChainTooDeep.json: " + deeper});

  log.Clear();
  // With 24002 JSON levels this file meets the general nesting cap before its objects are
  // considered, so the message differs from the one above. The case depends on that cap staying
  // below 24002.
  Write("scenes/Chain12000.json", ChainScene(12000));
  world().LoadScene("Chain12000");
  EXPECT_EQ(world().FindScene("Chain12000")->rootCount(), 0);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"[DataFile] scenes/Chain12000.json: arrays and objects nest deeper than " +
                                     std::to_string(engine::kMaxDataFileNesting) + " levels"});

  // The racer template is two levels deep: at the last level but one it fits, at the last it does not.
  log.Clear();
  const std::string racer = R"({"template": "templates/Racer.json", "name": "R"})";
  // A chain two short of the cap plus the template's two levels lands exactly on it. One more
  // link, in the second file, puts Body one level too deep.
  Write("scenes/ChainWithTemplate.json", ChainScene(engine::kMaxHierarchyDepth - 2, racer));
  world().LoadScene("ChainWithTemplate");
  EXPECT_EQ(world().FindObjectsByName("R", true).size(), 1u);
  Write("scenes/ChainWithTemplate.json", ChainScene(engine::kMaxHierarchyDepth - 1, racer));
  world().LoadScene("ChainWithTemplate");
  EXPECT_TRUE(world().FindObjectsByName("R", true).empty());  // the scene loaded again, without the instance
  EXPECT_NE(world().FindObject("L" + std::to_string(engine::kMaxHierarchyDepth - 1)), nullptr);
  // The log isn't cleared between the two loads, so a single warning also shows that the first
  // load, at the exact limit, gave none.
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            std::vector<std::string>{"[DataFile] scenes/ChainWithTemplate.json: template 'templates/Racer.json' would "
                                     "nest objects too deep; its instance 'R' is left out"});
}

// Numbers the file gives are read whole and in range before any narrowing: out of range is that
// value's warning, and the value keeps its default.
TEST_F(DataFilesTest, NumbersOutOfRangeAreWarningsNeverWrappedOrNarrowed) {
  struct Case {
    // Pasted in after A's name and a comma, so an entry begins with its key and may hold further
    // keys.
    const char* entry;  // of an object "A", beside a racer "R" placed from the template
    std::string warning;
  };
  // The values are chosen so that plain narrowing would look valid. 4294967300 is 2^32 + 4 and
  // would become layer 4 in 32 bits, as would -4294967292; an index of 2^32 would become 0.
  // 18446744073709551615 is 2^64 - 1, too big for a signed 64-bit number, and 1e39 is beyond the
  // largest float.
  const Case cases[] = {
      {R"("layer": 4294967300)", R"('A': "layer": a layer is from 0 to 31, not 4294967300)"},
      {R"("layer": -4294967292)", R"('A': "layer": a layer is from 0 to 31, not -4294967292)"},
      {R"("layer": 18446744073709551615)", R"('A': "layer": the number is out of range)"},
      {R"("id": 18446744073709551615)", "the id of 'A': the number is out of range"},
      {R"("position": [0, 1e39, 0])", R"('A': "position": the number is out of range)"},
      {R"("components": [{"type": "Vehicle", "fields": {"speed": -1e39}}])",
       "Vehicle.speed: the number is out of range on 'A'"},
      {R"("components": [{"type": "Vehicle", "fields": {"wheels": 4294967300}}])",
       "Vehicle.wheels: the number is out of range on 'A'"},
      {R"("components": [{"type": "Vehicle", "fields": {"leader": {"ref": 5, "component": "Car", "index": 4294967296}}}])",
       R"(Vehicle.leader: "index": the number is out of range on 'A')"},
      {R"("components": [{"type": "Vehicle", "fields": {"leader": {"ref": 5, "component": "Car", "index": -4294967296}}}])",
       R"(Vehicle.leader: "index": the number is out of range on 'A')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    log.Clear();
    Write("scenes/Numbers.json", std::string(R"({"objects": [{"name": "A", )") + c.entry + R"(},
        {"id": 5, "template": "templates/Racer.json", "name": "R", "overrides": [{"path": "Body", "component": "Car", "index": 4294967296, "fields": {"turbo": 9}}]}]})");
    world().LoadScene("Numbers");
    // One warning comes from the case and one from the override of R, whose index is out of range
    // in every round.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[DataFile] scenes/Numbers.json: " + c.warning));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "[DataFile] scenes/Numbers.json: an override of 'R': \"index\": the number is out of range"));
    engine::SceneObject* a = Root("A");
    EXPECT_EQ(a->layer(), 0);
    EXPECT_EQ(a->transform().localPosition(), engine::Vec3(0.0f));
    // Only the cases that give A a Vehicle reach these checks. The expected values are the type's
    // defaults, since a rejected number must leave its field alone.
    if (auto* v = a->GetComponent<rt::Vehicle>()) {
      EXPECT_EQ(v->speed, 1.0f);
      EXPECT_EQ(v->wheels, 4);
      EXPECT_EQ(v->leader.get(), nullptr);
    }
    // An index of 2^32 cut to 32 bits would be 0, which selects the Car on Body and sets turbo to
    // 9. Seeing 3 shows that the override was dropped.
    EXPECT_EQ(Root("R")->FindChild("Body")->GetComponent<rt::Car>()->turbo, 3.0f);  // the template's own value
  }

  // The largest float's own text reads back as it; a layer mask is 32 bits, signed or not.
  engine::JsonCodec codec(engine::PlainJsonReferences::Shared());
  // As a double, 3.4028235e38 is slightly greater than the largest float, because the text is
  // rounded up. The range check must allow for this, or that float couldn't be written and read
  // back.
  EXPECT_EQ(codec.Read(Json::parse("3.4028235e38"), engine::types::Float()).asFloat(), std::numeric_limits<float>::max());
  // Both -1 and 4294967295 mean a mask with all 32 bits set. The next number, 4294967296, would be
  // cut to an empty mask, so it must throw instead.
  EXPECT_EQ(codec.Read(Json(-1), engine::types::LayerMask()).asLayerMask().bits, 0xFFFFFFFFu);
  EXPECT_EQ(codec.Read(Json(4294967295u), engine::types::LayerMask()).asLayerMask().bits, 0xFFFFFFFFu);
  EXPECT_THROW(codec.Read(Json(4294967296u), engine::types::LayerMask()), engine::JsonValueError);
}

}  // namespace
