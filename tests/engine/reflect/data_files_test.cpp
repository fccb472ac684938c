// Data files: scenes with cross references, template instances with overrides, data assets by path,
// unknown types and fields, malformed and unsafe files, and writing documents back out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/reflect/asset_folder.h"
#include "engine/reflect/data_files.h"
#include "engine/render/mesh.h"
#include "tests/engine/reflect/reflect_test_types.h"
#include "tests/support/world_test.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFiles;
using engine::Json;
using engine::LogLevel;

constexpr const char* kRacerTemplate = R"({"root": {"id": 1, "name": "Racer", "tag": "Player",
  "components": [{"id": 2, "type": "Vehicle", "fields": {"speed": 20, "label": "racer",
      "anchor": {"ref": 3, "component": "Transform"},
      "onArrive": [{"target": {"ref": 4}, "method": "Arrive", "mode": "Void"}]}}],
  "children": [{"id": 3, "name": "Body", "position": [0, 0.5, 0],
      "components": [{"id": 4, "type": "Car", "fields": {"turbo": 3}}]}]}})";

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

class DataFilesTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    folder_ = fs::temp_directory_path() /
              ("skate-datafiles-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    engine::AssetFolder::SetOverride(folder_.string());
    Write("templates/Racer.json", kRacerTemplate);
    Write("boards/Home.json", kHomeGarage);
  }
  void TearDown() override {
    WorldTest::TearDown();
    engine::AssetFolder::SetOverride("");
    fs::remove_all(folder_);
  }
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((folder_ / path).parent_path());
    std::ofstream(folder_ / path) << text;
  }
  engine::Scene& Load(const std::string& name) {
    EXPECT_TRUE(world().LoadScene(name));
    engine::Scene* s = world().FindScene(name);
    EXPECT_NE(s, nullptr);
    return *s;
  }
  engine::SceneObject* Root(const std::string& name) { return world().FindObjectsByName(name, true).at(0); }

  fs::path folder_;
};

TEST_F(DataFilesTest, SceneWithCrossReferencesLoadsPastUnknownTypesAndFields) {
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

  v->onArrive.Invoke();
  EXPECT_EQ(car->calls, std::vector<std::string>{"Arrive"});
}

TEST_F(DataFilesTest, OneTemplateGivesSixRacersWithTheirOwnOverrides) {
  Json objects = Json::array();
  for (int i = 1; i <= 6; ++i) {
    Json fields = {{"label", "P" + std::to_string(i)}};
    if (i > 1) fields["leader"] = {{"ref", 1}, {"path", "Body"}, {"component", "Car"}};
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
    EXPECT_EQ(v->leader.get(), i > 1 ? first : nullptr);
    EXPECT_TRUE(v->isActiveAndEnabled());
    v->onArrive.Invoke();
    EXPECT_EQ(body->GetComponent<rt::Car>()->calls, std::vector<std::string>{"Arrive"});
  }
}

TEST_F(DataFilesTest, ScenesTemplatesAndDataAssetsWriteBackTheSameDocument) {
  Write("scenes/RoundTrip.json", kRoundTripScene);
  engine::Scene& scene = Load("RoundTrip");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts());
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
  EXPECT_EQ(again["objects"][2]["overrides"][0]["fields"]["label"], "changed");
  // The text form reads back as the same document.
  EXPECT_EQ(Json::parse(DataFiles::Dump(again)), again);
}

TEST_F(DataFilesTest, DataAssetsAreSharedAndCopiesArePrivate) {
  auto* home = world().assets().Load<rt::Garage>("boards/Home.json");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(world().assets().Load("boards/Home.json"), home);
  EXPECT_EQ(home->assetPath(), "boards/Home.json");
  rt::Garage& copy = world().InstantiateAsset(*home);
  copy.capacity = 1;
  EXPECT_EQ(home->capacity, 6);
  EXPECT_TRUE(copy.isCopy());
  EXPECT_EQ(copy.model.get(), home->model.get());
}

TEST_F(DataFilesTest, ListsOfVectorsReadFlatOrNestedAndWriteFlat) {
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

TEST_F(DataFilesTest, BadFilesAreLoggedErrorsAndNothingBreaks) {
  Write("scenes/Broken.json", R"({"objects": [ {"id": 1, )");
  Write("scenes/NotAScene.json", R"([1, 2, 3])");
  Write("templates/Loop.json", R"({"root": {"name": "Loop", "children": [{"template": "templates/Loop.json"}]}})");
  Write("templates/Bad.json", R"({"root": )");
  Write("scenes/UsesBad.json", R"({"objects": [{"template": "templates/Bad.json", "name": "X"}, {"name": "Kept"}]})");

  EXPECT_TRUE(world().LoadScene("Broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[DataFile] scenes/Broken.json: malformed JSON: "));
  EXPECT_EQ(world().FindScene("Broken")->rootCount(), 0);

  world().LoadScene("NotAScene");
  EXPECT_TRUE(log.Has(LogLevel::Error, "[DataFile] scenes/NotAScene.json: a scene file needs an \"objects\" array"));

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
  EXPECT_FALSE(world().LoadScene("../scenes/Broken"));
  EXPECT_FALSE(world().LoadScene("Missing"));
}

}  // namespace
