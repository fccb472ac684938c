// Saving and loading a game of 500 saved fields through the local key-value store: ten fields of the
// holder itself and ten in each of 49 board-like data assets in a list (ints, floats, strings, bools).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/local_storage.h"
#include "game/foundation/save/data_center.h"

namespace {

// Ten saved fields of each of the four types the document holds.
struct TenSavedFields {
  int i0 = 1, i1 = 2, i2 = 3, i3 = 4;
  float f0 = 0.5f, f1 = 1.25f, f2 = 99.9f;
  std::string s0 = "Board", s1 = "Tiền";
  bool b0 = true;

  template <class T>
  static void BindAll(engine::TypeBuilder<T>& t) {
    t.Field("i0", &T::i0).Saved();
    t.Field("i1", &T::i1).Saved();
    t.Field("i2", &T::i2).Saved();
    t.Field("i3", &T::i3).Saved();
    t.Field("f0", &T::f0).Saved();
    t.Field("f1", &T::f1).Saved();
    t.Field("f2", &T::f2).Saved();
    t.Field("s0", &T::s0).Saved();
    t.Field("s1", &T::s1).Saved();
    t.Field("b0", &T::b0).Saved();
  }
};

class BenchBoard : public engine::DataAsset, public TenSavedFields {
  SKATE_TYPE(BenchBoard, engine::DataAsset)
 public:
  static void Bind(engine::TypeBuilder<BenchBoard>& t) { BindAll(t); }
};

class BenchDataCenter : public skate::DataCenter, public TenSavedFields {
  SKATE_TYPE(BenchDataCenter, skate::DataCenter)
 public:
  std::vector<engine::Ref<BenchBoard>> boards;
  static void Bind(engine::TypeBuilder<BenchDataCenter>& t) {
    BindAll(t);
    t.Field("boards", &BenchDataCenter::boards);
  }
};

// A world with the 500-field holder, its data folder a temporary one removed at the end.
struct BenchGame {
  std::filesystem::path folder;
  engine::World world;
  std::vector<std::unique_ptr<BenchBoard>> boards;
  BenchDataCenter* center = nullptr;

  BenchGame() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skate-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder = pattern;
    engine::DataFolder::Set(folder);
    center = world.CreateObject("DataCenter").AddComponent<BenchDataCenter>();
    center->enableSaveLoad = false;  // loads and saves only when the benchmark asks
    for (int i = 0; i < 49; ++i) {
      boards.push_back(std::make_unique<BenchBoard>());
      boards.back()->i0 = i;
      center->boards.push_back(boards.back().get());
    }
    world.Step(0.02f);
  }
  ~BenchGame() {
    engine::LocalStorage::Close();
    engine::DataFolder::Set({});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

// The log lines of every item are built as in the game; the log itself is off so that no sink's
// speed (console, capture) is measured.
struct QuietLog {
  QuietLog() { engine::Log::SetEnabled(false); }
  ~QuietLog() { engine::Log::SetEnabled(true); }
};

}  // namespace

SKATE_REGISTER_TYPE(BenchBoard)
SKATE_REGISTER_TYPE(BenchDataCenter)

static void BM_SaveGame500(benchmark::State& state) {
  QuietLog quiet;
  BenchGame game;
  game.center->Save();
  for (auto _ : state) {
    game.center->i0 = static_cast<int>(state.iterations());
    game.center->Save();
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_SaveGame500)->Unit(benchmark::kMicrosecond);

static void BM_LoadGame500(benchmark::State& state) {
  QuietLog quiet;
  BenchGame game;
  game.center->Save();
  game.center->boards[48]->s1.clear();
  game.center->Load();
  if (game.center->boards[48]->s1 != "Tiền") state.SkipWithError("the load did not restore the saved fields");
  for (auto _ : state) game.center->Load();
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_LoadGame500)->Unit(benchmark::kMicrosecond);
