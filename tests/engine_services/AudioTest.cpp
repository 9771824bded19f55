/*
 * Plays generated WAV files through the shared Audio instance on SDL's dummy driver, so no sound
 * device is needed. The device is opened once for the suite, while the clips and players belong to
 * single tests. Playback time moves when a test calls Update with a number of seconds, which lets
 * a clip end without real waiting. Some checks ask SDL_mixer directly, to confirm that the
 * players' state reaches the real channels and the music stream.
 */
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
    // Must be set before Open, as SDL reads it when audio is initialised; the 1 overwrites a value
    // already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(eng::Audio::Instance().Open());
  }
  static void TearDownTestSuite() { eng::Audio::Instance().Close(); }
  std::shared_ptr<eng::AudioClip> Clip(float seconds) {
    // The counter gives every clip in a test its own file, so a later one does not overwrite an
    // earlier one.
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
  // The temporary stream closes at the end of this statement, so the bytes are on disk before Load
  // reads them.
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
    // The small margin keeps float rounding from adding a step: 0.3 gives three updates, and 0.6
    // gives six, which passes the 0.5 s length.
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
  // Twice the clip's length. A paused player must not advance, so it resumes at 0 instead of
  // having ended.
  eng::Audio::Instance().Update(1.0f);
  p.UnPause();
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_FLOAT_EQ(p.Time(), 0.0f);
  p.SetVolume(0.5f);
  p.SetMute(true);
  EXPECT_TRUE(p.Mute());
  EXPECT_FLOAT_EQ(p.Volume(), 0.5f);  // mute keeps the volume for unmute
  p.SetMute(false);
  // Volumes above 1 are clamped to 1.
  p.SetVolume(2.0f);
  EXPECT_FLOAT_EQ(p.Volume(), 1.0f);
}

TEST_F(AudioTest, ManyOverlappingSoundsEachGetAVoice) {
  auto clip = Clip(0.2f);
  std::vector<std::unique_ptr<eng::AudioPlayer>> players;
  // Well beyond the eight channels SDL_mixer starts with, so the mixer has to be given more as
  // players start.
  for (int i = 0; i < 80; ++i) {
    players.push_back(std::make_unique<eng::AudioPlayer>());
    players.back()->SetClip(clip);
    players.back()->Play();
  }
  // An argument of -1 changes nothing and returns the current number of channels.
  EXPECT_GE(Mix_AllocateChannels(-1), 80);
  int playing = 0;
  for (int i = 0; i < 80; ++i) playing += Mix_Playing(i) ? 1 : 0;
  EXPECT_EQ(playing, 80);
  // Destroying a player must also take it off Audio's list.
  players.clear();
  EXPECT_EQ(eng::Audio::Instance().Players(), 0u);
}

TEST_F(AudioTest, NoClipPlaysNothing) {
  eng::AudioPlayer p;
  p.Play();
  EXPECT_FALSE(p.IsPlaying());
  // A silent clip still has a length, so it counts as playing until the 0.25 s update passes its
  // 0.2 s.
  auto silent = eng::AudioClip::Silent(0.2f);
  p.SetClip(silent);
  p.Play();
  EXPECT_TRUE(p.IsPlaying());
  eng::Audio::Instance().Update(0.25f);
  EXPECT_FALSE(p.IsPlaying());
}

// Music is streamed from its file: nothing decoded up front, one stream sounding at a time.
TEST_F(AudioTest, StreamedMusicPlaysFromItsFileOneTrackAtATime) {
  auto path = [&](const char* name, float seconds) {
    auto p = dir.Path() / name;
    // This writes WAV data whatever the name says, so a stream named .ogg has to be recognised by
    // its contents.
    WriteWav(p, seconds);
    return p.string();
  };
  auto day = eng::AudioClip::Stream(path("day.ogg", 2.0f));  // named like the game's music
  auto night = eng::AudioClip::Stream(path("night.ogg", 3.0f));
  ASSERT_TRUE(day && night);
  EXPECT_TRUE(day->Music());
  EXPECT_FALSE(day->Chunk());
  EXPECT_NEAR(day->Length(), 2.0f, 0.05f);
  EXPECT_FALSE(eng::AudioClip::Stream((dir.Path() / "none.ogg").string()));
  std::ofstream(dir.Path() / "bad.ogg") << "not audio";
  EXPECT_FALSE(eng::AudioClip::Stream((dir.Path() / "bad.ogg").string()));

  eng::AudioPlayer a, b;
  a.SetClip(day);
  a.SetLoop(true);
  a.Play();
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  a.SetVolume(0.5f);
  // Passing -1 reads the music volume without setting it; 0.5 maps to half of MIX_MAX_VOLUME.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  a.SetMute(true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  a.SetMute(false);
  a.Pause();
  EXPECT_TRUE(a.IsPaused());
  EXPECT_EQ(Mix_PausedMusic(), 1);
  a.UnPause();
  EXPECT_EQ(Mix_PausedMusic(), 0);
  // 2.5 s into a looping 2 s track wraps round to 0.5 s.
  eng::Audio::Instance().Update(2.5f);
  EXPECT_TRUE(a.IsPlaying());  // looping
  EXPECT_NEAR(a.Time(), 0.5f, 0.01f);

  b.SetClip(night);
  // SDL_mixer has a single music stream, so starting b has to end a's playback.
  b.Play();  // takes the music over
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_FALSE(a.IsPlaying());
  a.Stop();  // the stopped player no longer owns the stream
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // Just past the 3 s track, so both the player and the mixer's stream must have stopped.
  eng::Audio::Instance().Update(3.1f);
  EXPECT_FALSE(b.IsPlaying());  // a one-shot ends after its length
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
