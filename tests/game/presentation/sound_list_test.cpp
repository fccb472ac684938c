// The authored sound list: an entry, with a clip of some length, for every key the game plays, each
// reached through its Play and Stop wrappers by name.

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "game/presentation/audio_manager.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

struct Key {
  const char* key;
  const char* play;
  const char* stop;
};

// Spelled as the game spells them, typos included.
constexpr Key kKeys[] = {
    {"Coin", "PlayCoin", "StopCoin"},
    {"kick", "PlayKick", "StopKick"},
    {"scream_male_1", "PlayScreammale1", "StopScreammale1"},
    {"scream__male_2", "PlayScreammale2", "StopScreammale2"},
    {"scream__male_3", "PlayScreammale3", "StopScreammale3"},
    {"Boost", "PlayBoost", "StopBoost"},
    {"win", "PlayWin", "StopWin"},
    {"Drrift", "PlayDrrift", "StopDrrift"},
    {"skate_boart_start", "PlaySkateboartstart", "StopSkateboartstart"},
    {"skate_boart_land", "PlaySkateboartland", "StopSkateboartland"},
    {"move_normal", "PlayMovenormal", "StopMovenormal"},
    {"upgrade", "PlayUpgrade", "StopUpgrade"},
    {"near", "PlayNear", "StopNear"},
    {"garage_bg", "PlayGaragebg", "StopGaragebg"},
    {"race_bg", "PlayRacebg", "StopRacebg"},
    {"ranking_up", "PlayRankingup", "StopRankingup"},
    {"ranking_confim", "PlayRankingconfim", "StopRankingconfim"},
    {"hit", "PlayHit", "StopHit"},
    {"crash", "PlayCrash", "StopCrash"},
};

class SoundListTest : public WorldTest {};

TEST_F(SoundListTest, EveryKeyHasAnEntryAndItsWrappers) {
  auto* source = world().assets().Load<engine::Template>("audio/AudioManager.json");
  ASSERT_NE(source, nullptr);
  auto* m = world().Instantiate(*source).GetComponent<AudioManager>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(m->sounds.size(), std::size(kKeys));
  world().Step(0.1f);

  for (const Key& k : kKeys) {
    SCOPED_TRACE(k.key);
    engine::AudioSource* s = m->GetAudioSource(k.key);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->clip);
    EXPECT_GT(s->clip->length, 0);
    EXPECT_EQ(s->clip->name(), k.key);
    const engine::MethodInfo* play = m->type()->FindMethod(k.play);
    const engine::MethodInfo* stop = m->type()->FindMethod(k.stop);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(stop, nullptr);
    play->Invoke(m, {});
    EXPECT_TRUE(m->IsPlaying(k.key));
    stop->Invoke(m, {});
    EXPECT_FALSE(m->IsPlaying(k.key));
  }
  // The rolling sound and the music loop; the rolling sound drives from the first entry of its key.
  for (const char* looping : {"move_normal", "garage_bg", "race_bg", "Drrift"}) {
    SCOPED_TRACE(looping);
    EXPECT_TRUE(m->GetAudioSource(looping)->loop);
  }
  EXPECT_TRUE(m->GetAudioSource("Coin")->clip->length < 1);
}

}  // namespace
}  // namespace skate::testing
