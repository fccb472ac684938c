// The sprite-atlas registry: by name, first atlas kept, sprites looked up with warnings.

#include "game/foundation/optimization/sprite_atlas_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/world_test.h"

namespace {

using engine::LogLevel;
using engine::Sprite;
using engine::SpriteAtlas;
using skate::SpriteAtlasManager;

// Both manager events go into one ordered list, so a single comparison checks which event fired,
// for which atlas and in what order.
class SpriteAtlasTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    manager = Make("Atlases").AddComponent<SpriteAtlasManager>();
    // A loaded atlas is noted with a plus and an unloaded one with a minus, so registering and
    // then unregistering Icons gives +Icons, -Icons.
    manager->OnAtlasLoaded.Subscribe(engine::Delegate<void(std::string)>([this](std::string n) { events.push_back("+" + n); }));
    manager->OnAtlasUnloaded.Subscribe(engine::Delegate<void(std::string)>([this](std::string n) { events.push_back("-" + n); }));
  }
  template <class T>
  T& Asset(const std::string& name) {
    // Ownership moves to the world's asset store; the reference returned below is good only while
    // that store holds the asset.
    auto* a = static_cast<T*>(world().assets().Keep(std::make_unique<T>()));
    a->setName(name);
    return *a;
  }
  SpriteAtlas& Atlas(const std::string& name, std::vector<std::string> sprites) {
    SpriteAtlas& atlas = Asset<SpriteAtlas>(name);
    // Every name gets a new Sprite, even one used before, so coin in two atlases is two separate
    // objects.
    for (const std::string& s : sprites) atlas.Add(&Asset<Sprite>(s));
    return atlas;
  }
  SpriteAtlasManager* manager = nullptr;
  std::vector<std::string> events;
};

TEST_F(SpriteAtlasTest, AtlasesAreKeptByNameAndTheFirstOneKeepsIt) {
  SpriteAtlas& icons = Atlas("Icons", {"coin", "star"});
  // Same name but no star, so the star lookup below can succeed only through the first atlas.
  SpriteAtlas& other = Atlas("Icons", {"coin"});
  manager->Register(&icons);
  manager->Register(&other);
  manager->Register(nullptr);
  EXPECT_EQ(manager->GetAllAtlas(), std::vector<SpriteAtlas*>{&icons});
  EXPECT_EQ(manager->GetSprite("Icons", "star"), icons.GetSprite("star"));
  EXPECT_EQ(events, std::vector<std::string>{"+Icons"});

  manager->Unregister(&icons);
  // The second call finds nothing registered and must not raise another -Icons.
  manager->Unregister(&icons);
  EXPECT_TRUE(manager->GetAllAtlas().empty());
  EXPECT_EQ(events, (std::vector<std::string>{"+Icons", "-Icons"}));
}

TEST_F(SpriteAtlasTest, UnknownAtlasesAndSpritesAreWarningsAndGiveNone) {
  manager->Register(&Atlas("Icons", {"coin"}));
  EXPECT_EQ(manager->GetSprite("Boards", "coin"), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "SpriteAtlas Boards chưa được đăng ký!"));
  EXPECT_EQ(manager->GetSprite("Icons", "gem"), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Sprite gem không có trong atlas Icons"));
}

}  // namespace
