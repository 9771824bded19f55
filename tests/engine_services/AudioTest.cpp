#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "TestFiles.h"
#include "TlsFixture.h"
#include "engine/audio/Audio.h"

namespace {

using hstest::WriteWav;

class AudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(eng::Audio::Instance().Open());
  }
  static void TearDownTestSuite() { eng::Audio::Instance().Close(); }
  std::shared_ptr<eng::AudioClip> Clip(float seconds) {
    auto p = dir.Path() / ("c" + std::to_string(n++) + ".wav");
    WriteWav(p, seconds);
    auto clip = eng::AudioClip::Load(p.string());
    EXPECT_TRUE(clip);
    return clip;
  }
  hstest::TempDir dir;
  int n = 0;
};

TEST_F(AudioTest, ClipLengthIsDecodedFromFile) {
  auto clip = Clip(0.5f);
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
  EXPECT_TRUE(clip->Chunk());
}

TEST_F(AudioTest, MissingOrBrokenFileGivesNoClip) {
  EXPECT_FALSE(eng::AudioClip::Load((dir.Path() / "none.ogg").string()));
  std::ofstream(dir.Path() / "bad.ogg") << "not audio";
  EXPECT_FALSE(eng::AudioClip::Load((dir.Path() / "bad.ogg").string()));
}

TEST_F(AudioTest, OneShotStopsAfterItsLengthLoopDoesNot) {
  struct Case {
    bool loop;
    float advance;
    bool playing;
  };
  for (Case c : {Case{false, 0.3f, true}, Case{false, 0.6f, false}, Case{true, 0.6f, true}, Case{true, 5.0f, true}}) {
    eng::AudioPlayer p;
    p.SetClip(Clip(0.5f));
    p.SetLoop(c.loop);
    p.Play();
    EXPECT_TRUE(p.IsPlaying());
    for (float t = 0; t < c.advance - 1e-4f; t += 0.1f) eng::Audio::Instance().Update(0.1f);
    EXPECT_EQ(p.IsPlaying(), c.playing) << "loop " << c.loop << " after " << c.advance;
  }
}

TEST_F(AudioTest, PauseHoldsThePlayheadAndMuteSilencesTheChannel) {
  eng::AudioPlayer p;
  p.SetClip(Clip(0.5f));
  p.Play();
  p.Pause();
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_TRUE(p.IsPaused());
  eng::Audio::Instance().Update(1.0f);
  p.UnPause();
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_FLOAT_EQ(p.Time(), 0.0f);
  p.SetVolume(0.5f);
  p.SetMute(true);
  EXPECT_TRUE(p.Mute());
  EXPECT_FLOAT_EQ(p.Volume(), 0.5f);  // mute keeps the volume for unmute
  p.SetMute(false);
  p.SetVolume(2.0f);
  EXPECT_FLOAT_EQ(p.Volume(), 1.0f);
}

TEST_F(AudioTest, ManyOverlappingSoundsEachGetAVoice) {
  auto clip = Clip(0.2f);
  std::vector<std::unique_ptr<eng::AudioPlayer>> players;
  for (int i = 0; i < 80; ++i) {
    players.push_back(std::make_unique<eng::AudioPlayer>());
    players.back()->SetClip(clip);
    players.back()->Play();
  }
  EXPECT_GE(Mix_AllocateChannels(-1), 80);
  int playing = 0;
  for (int i = 0; i < 80; ++i) playing += Mix_Playing(i) ? 1 : 0;
  EXPECT_EQ(playing, 80);
  players.clear();
  EXPECT_EQ(eng::Audio::Instance().Players(), 0u);
}

TEST_F(AudioTest, NoClipPlaysNothing) {
  eng::AudioPlayer p;
  p.Play();
  EXPECT_FALSE(p.IsPlaying());
  auto silent = eng::AudioClip::Silent(0.2f);
  p.SetClip(silent);
  p.Play();
  EXPECT_TRUE(p.IsPlaying());
  eng::Audio::Instance().Update(0.25f);
  EXPECT_FALSE(p.IsPlaying());
}

}  // namespace
