// Audio sources over frames: a clip ends with its length, one-shots overlap, pause keeps the place.

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "tests/support/world_test.h"

namespace {

using namespace engine;
using skate::testing::WorldTest;

class AudioTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // At pitch 1 this 1 s clip lasts 60 frames, which the frame counts in the tests rely on.
    clip = &AudioClip::Create(world(), "Coin", 1.0f);
    source = Make("Audio").AddComponent<AudioSource>();
    source->clip = clip;
  }
  AudioClip* clip = nullptr;
  AudioSource* source = nullptr;
};

struct EndCase {
  // Also used as the test's name suffix, so only letters, digits and underscores will do, and each
  // must be different.
  const char* what;
  float pitch;
  float timeScale;
  // One less than 60 divided by the pitch: 59 at normal pitch, 29 at double, 119 at half.
  int lastPlayingFrame;  // at 60 frames a second
};

class ClipEnd : public AudioTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ClipEnd, ClipStopsPlayingOnceItsLengthHasPlayed) {
  const EndCase c = GetParam();
  source->setPitch(c.pitch);
  Time::setTimeScale(c.timeScale);
  source->Play();
  Frames(c.lastPlayingFrame);
  EXPECT_TRUE(source->isPlaying());
  // The time is the place in the clip, not the time spent playing: 29 frames at pitch 2 give 0.967
  // s.
  EXPECT_NEAR(source->time(), c.lastPlayingFrame / 60.0f * c.pitch, 1e-4f);
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  // A clip that has ended is back at its beginning.
  EXPECT_FLOAT_EQ(source->time(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipEnd,
                         ::testing::Values(EndCase{"normal", 1, 1, 59},
                                           EndCase{"double_pitch", 2, 1, 29},
                                           EndCase{"half_pitch", 0.5f, 1, 119},
                                           // Sound runs on real time: slow motion and pause do not stretch it.
                                           EndCase{"time_scale_zero", 1, 0, 59}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(AudioTest, LoopingClipPlaysOnAndWrapsItsTime) {
  source->loop = true;
  source->Play();
  Frames(90);
  EXPECT_TRUE(source->isPlaying());
  // 90 frames are 1.5 s, which wraps to 0.5 in the 1 s clip.
  EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClip) {
  // Each one-shot lasts 30 frames. Started at frames 0, 15 and 30, they end at 30, 45 and 60.
  AudioClip& hit = AudioClip::Create(world(), "hit", 0.5f);
  source->PlayOneShot(&hit);
  Frames(15);
  source->PlayOneShot(&hit);
  Frames(15);
  source->PlayOneShot(&hit, 0.5f);  // the first ends in this frame
  EXPECT_EQ(source->voiceCount(), 2);
  source->Play();
  // The clip counts as a voice as well. Started at frame 30, it ends at 90.
  EXPECT_EQ(source->voiceCount(), 3);
  Frames(29);
  EXPECT_EQ(source->voiceCount(), 2);  // the clip and the last one-shot
  // Frame 60 ends the last one-shot and leaves the clip, which has 30 frames to go.
  Frames(1);
  EXPECT_EQ(source->voiceCount(), 1);
  EXPECT_TRUE(source->isPlaying());
  Frames(30);
  EXPECT_FALSE(source->isPlaying());

  source->PlayOneShot(&hit);
  source->PlayOneShot(&hit);
  source->Stop();  // ends the one-shots too
  EXPECT_EQ(source->voiceCount(), 0);
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "AudioSource 'Audio': PlayOneShot was given no clip."));
}

TEST_F(AudioTest, PauseKeepsThePlaceAndPlayStartsOver) {
  source->Play();
  Frames(30);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Longer than the whole clip, so a source that kept counting while paused would have ended.
  Frames(120);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
  // The half that was left plays out: 30 frames before the pause and 30 after make the full 1 s.
  Frames(30);
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  Frames(30);
  source->Pause();
  source->Play();  // from the beginning, paused or not
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0);
}

TEST_F(AudioTest, SettingsAreKeptInRangeAndMuteDoesNotStop) {
  source->setVolume(1.7f);
  // Values out of range are clamped rather than refused: volume 1.7 becomes 1 and pitch -9 becomes
  // -3.
  source->setPitch(-9);
  EXPECT_FLOAT_EQ(source->volume(), 1);
  EXPECT_FLOAT_EQ(source->pitch(), -3);
  // The pitch is still -3 from the check above, and the frame counts below need 1.
  source->setPitch(1);
  source->mute = true;
  source->Play();
  Frames(10);
  EXPECT_TRUE(source->isPlaying());
  // This replaces the place reached so far and leaves 0.25 s, or 15 frames. The muted clip still
  // ends on time: playing after 14, stopped after one more.
  source->setTime(0.75f);
  Frames(14);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DisabledSourceRefusesToPlayAndDisablingStopsIt) {
  source->Play();
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "AudioSource 'Audio': cannot play while the source is disabled."));
  EXPECT_FALSE(source->isPlaying());
  // Enabled again with play-on-awake set (the default) it starts its clip.
  source->setEnabled(true);
  EXPECT_TRUE(source->isPlaying());
}

// Needs no clip or source, so it uses the plain world fixture.
TEST_F(WorldTest, ListenerIsTheFirstEnabledOneAndCarriesTheMasterVolume) {
  EXPECT_EQ(AudioListener::active(), nullptr);
  auto* ear = Make("Camera").AddComponent<AudioListener>();
  EXPECT_EQ(AudioListener::active(), ear);
  AudioListener::setVolume(2);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  // A disabled listener does not count as active, and with no other there is none.
  ear->setEnabled(false);
  EXPECT_EQ(AudioListener::active(), nullptr);
}

}  // namespace
