// Reflection and data files: a float field set by name through the registry, and loading scenes and
// a large mesh from their files.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/asset_folder.h"
#include "engine/reflect/data_files.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/mesh.h"

namespace {

class BenchMover : public engine::Behaviour {
  SKATE_TYPE(BenchMover, engine::Behaviour)
 public:
  float baseSpeed = 20.0f;
  int lane = 0;
  std::string label;
  engine::Vec3 offset{0.0f};
  engine::Ref<engine::Transform> target;
  engine::WiredEvent<> onArrive;
  static void Bind(engine::TypeBuilder<BenchMover>& t) {
    t.Field("baseSpeed", &BenchMover::baseSpeed);
    t.Field("lane", &BenchMover::lane);
    t.Field("label", &BenchMover::label);
    t.Field("offset", &BenchMover::offset);
    t.Field("target", &BenchMover::target);
    t.Field("onArrive", &BenchMover::onArrive);
  }
};

// A scratch asset folder for the run, removed at the end.
struct ScratchAssets {
  std::filesystem::path folder;
  ScratchAssets() {
    folder = std::filesystem::temp_directory_path() / ("skate-bench-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "scenes");
    std::filesystem::create_directories(folder / "meshes");
    engine::AssetFolder::SetOverride(folder.string());
  }
  ~ScratchAssets() {
    engine::AssetFolder::SetOverride("");
    std::filesystem::remove_all(folder);
  }
  void Write(const std::string& path, const std::string& text) const { std::ofstream(folder / path) << text; }
};

}  // namespace

SKATE_REGISTER_TYPE(BenchMover)

static void BM_ReflectSetFloat(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  BenchMover* mover = world.CreateObject("Mover").AddComponent<BenchMover>();
  const engine::FieldInfo* field = engine::TypeRegistry::Get().Find("BenchMover")->FindField("baseSpeed");
  float v = 0.0f;
  for (auto _ : state) {
    field->set(mover, engine::Value(v));
    v += 1.0f;
    benchmark::DoNotOptimize(mover->baseSpeed);
  }
}
BENCHMARK(BM_ReflectSetFloat);

static void BM_LoadScene_1000Objects(benchmark::State& state) {
  engine::LogCapture quiet;
  ScratchAssets assets;
  engine::Json objects = engine::Json::array();
  for (int i = 0; i < 1000; ++i) {
    int id = 3 * i + 1;
    engine::Json mover = {{"baseSpeed", 20 + i % 7},
                          {"lane", i % 3},
                          {"label", "Mover " + std::to_string(i)},
                          {"offset", {0.5, i * 0.25, -1.0}},
                          {"target", {{"ref", id + 2}}},
                          {"onArrive", {{{"target", {{"ref", id}}}, {"method", "SetActive"}, {"mode", "Bool"},
                                         {"argument", {{"type", "Boolean"}, {"value", false}}}}}}};
    objects.push_back({{"id", id},
                       {"name", "Object " + std::to_string(i)},
                       {"position", {i, 0, 2 * i}},
                       {"components", {{{"id", id + 1}, {"type", "BenchMover"}, {"fields", mover}}}},
                       {"children", {{{"id", id + 2}, {"name", "Pivot"}, {"position", {0, 1, 0}}}}}});
  }
  assets.Write("scenes/Bench1000.json", engine::Json{{"objects", objects}}.dump());
  engine::World world;
  for (auto _ : state) {
    world.LoadScene("Bench1000");
    benchmark::DoNotOptimize(world.activeScene().rootCount());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LoadScene_1000Objects)->Unit(benchmark::kMillisecond);

// 2 000 objects in one chain, each the only child of the one before, each with a mover: loading
// must stay linear in the depth (target: per object, at most 3 times BM_LoadScene_1000Objects' time
// per item).
static void BM_LoadSceneDeepChain2000(benchmark::State& state) {
  constexpr int kDepth = 2000;
  engine::LogCapture quiet;
  ScratchAssets assets;
  // Written as text: the JSON library's writer recurses once per level.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < kDepth; ++i) {
    text += engine::Json{{"id", 2 * i + 1}, {"name", "Link " + std::to_string(i)}, {"position", {0, 0, 1}}}.dump();
    text.pop_back();  // reopened for the components and the child
    text += R"(, "components": [{"id": )" + std::to_string(2 * i + 2) +
            R"(, "type": "BenchMover", "fields": {"lane": 1, "label": "Link", "target": {"ref": 1}}}], "children": [)";
  }
  for (int i = 0; i < kDepth; ++i) text += "]}";
  text += "]}";
  assets.Write("scenes/DeepChain2000.json", text);
  engine::World world;
  for (auto _ : state) {
    world.LoadScene("DeepChain2000");
    benchmark::DoNotOptimize(world.activeScene().rootCount());
  }
  state.SetItemsProcessed(state.iterations() * kDepth);
}
BENCHMARK(BM_LoadSceneDeepChain2000)->Unit(benchmark::kMillisecond);

// A mesh asset of 100 000 vertices with normals and UVs: large numeric lists must load quickly.
static void BM_LoadMesh_100kVertices(benchmark::State& state) {
  engine::LogCapture quiet;
  ScratchAssets assets;
  engine::Json vertices = engine::Json::array(), normals = engine::Json::array(), uv = engine::Json::array();
  for (int i = 0; i < 100000; ++i) {  // the flat form the writer uses: x, y, z, x, y, z, ...
    for (double x : {i * 0.125, (i % 100) * 0.5, i * -0.0625}) vertices.push_back(x);
    for (double x : {0.0, 1.0, 0.0}) normals.push_back(x);
    for (double x : {(i % 256) / 256.0, (i / 256) / 512.0}) uv.push_back(x);
  }
  assets.Write("meshes/Big.json",
               engine::Json{{"type", "Mesh"}, {"fields", {{"vertices", vertices}, {"normals", normals}, {"uv", uv}}}}
                   .dump());
  engine::World world;
  for (auto _ : state) {
    std::unique_ptr<engine::Object> mesh = engine::DataFiles::LoadAsset(world, "meshes/Big.json");
    benchmark::DoNotOptimize(static_cast<engine::Mesh*>(mesh.get())->vertexCount());
  }
}
BENCHMARK(BM_LoadMesh_100kVertices)->Unit(benchmark::kMillisecond);
