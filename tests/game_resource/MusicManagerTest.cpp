/*
 * Exercises background music and sound effects on generated sound files, with time moved by hand
 * at 60 frames a second. Requests go through the MusicManager singleton, Settle lets the loads
 * arrive, and the tests then look at the players it keeps: one for music and a list for sounds.
 * Frame counts stand for time, so 120 frames are the two-second fade.
 */
#include "ResourceFixture.h"
#include "game/core/resource/MusicManager.h"

namespace {

class MusicManagerTest : public ResourceFixture {
 protected:
  void SetUp() override {
    // Must come first: it empties the scratch folder that the files below are written into.
    ResourceFixture::SetUp();
    WriteSound("Audio/BGM_W.ogg", 3.0f);
    WriteSound("Audio/BGM_N.ogg", 4.0f);
    WriteSound("Audio/Third.ogg", 5.0f);
    WriteSound("Audio/Up.ogg", 0.25f);
  }
  // Asks for the instance on each call, so it never holds on to one that was destroyed.
  MusicManager& M() { return *MusicManager::Instance(); }
  // File name of the clip on the music player, or empty text when there is no player or no clip
  // yet.
  std::string Track() {
    auto* m = M().bkMusic.Get();
    return m && m->Clip() ? std::filesystem::path(m->Clip()->Name()).filename().string() : "";
  }
};

TEST_F(MusicManagerTest, FirstTrackStartsAtFullVolumeOnASurvivingPlayer) {
  M().PlayBkMusic("Audio/BGM_W.ogg");
  Settle();
  auto* music = M().bkMusic.Get();
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->Loop());
  EXPECT_EQ(music->Volume(), 1);
  EXPECT_EQ(music->Owner()->Name(), "BkMusic");
  EXPECT_TRUE(music->Owner()->SurvivesSceneChange());
  EXPECT_EQ(Track(), "BGM_W.ogg");
}

TEST_F(MusicManagerTest, ChangeFadesOutOverTwoSecondsThenStartsTheNewTrackAtFullVolume) {
  M().PlayBkMusic("Audio/BGM_W.ogg");
  Settle();
  M().PlayBkMusic("Audio/BGM_N.ogg");
  // Half of the two-second fade, so the volume is near 0.5 and the old track is still the one
  // playing.
  driver.Step(60);  // 1 s
  EXPECT_NEAR(M().bkMusic->Volume(), 0.5f, 0.02f);
  EXPECT_EQ(Track(), "BGM_W.ogg");
  // 60 + 58 = 118 frames, just short of the 120 at which the fade ends; the four steps after the
  // check go past it.
  driver.Step(58);
  EXPECT_EQ(Track(), "BGM_W.ogg");
  driver.Step(4);  // volume reached 0, the night track loads
  Settle(1);
  EXPECT_EQ(Track(), "BGM_N.ogg");
  EXPECT_EQ(M().bkMusic->Volume(), 1);
  EXPECT_TRUE(M().bkMusic->IsPlaying());
}

TEST_F(MusicManagerTest, AnotherChangeDuringTheFadeGoesToTheNewerTrack) {
  M().PlayBkMusic("Audio/BGM_W.ogg");
  Settle();
  M().PlayBkMusic("Audio/BGM_N.ogg");
  driver.Step(60);
  M().PlayBkMusic("Audio/Third.ogg");  // the fade carries on from where it is
  // Again 118 frames from the first change. Had the second request restarted the fade, the switch
  // would come near frame 180 and not within the next four frames.
  driver.Step(58);
  EXPECT_EQ(Track(), "BGM_W.ogg");
  driver.Step(4);
  Settle(1);
  EXPECT_EQ(Track(), "Third.ogg");
  driver.Step(200);
  EXPECT_EQ(Track(), "Third.ogg");  // the replaced change never lands
}

TEST_F(MusicManagerTest, MuteReachesMusicAndEverySoundAndSurvivesARestart) {
  EXPECT_FALSE(M().IsMute());
  M().PlayBkMusic("Audio/BGM_W.ogg");
  // Looping, so it is still in the list when mute is switched on.
  M().PlaySound("Audio/Up.ogg", true);
  Settle();
  M().SetIsMute(true);
  EXPECT_TRUE(M().bkMusic->Mute());
  ASSERT_EQ(M().soundList.size(), 1u);
  EXPECT_TRUE(M().soundList[0]->Mute());
  M().PlaySound("Audio/Up.ogg");
  Settle(1);
  EXPECT_TRUE(M().soundList.back()->Mute());  // later players start muted
  // A new run reads the stored choice.
  eng::Prefs::ConfigureShared({root_ / "prefs"});
  EXPECT_EQ(eng::Prefs::Shared().GetInt("IsMute"), 1);
  MusicManager::DestroyInstance();
  driver.Step();
  EXPECT_TRUE(MusicManager::Instance()->isMute);
  MusicManager::Instance()->SetIsMute(false);
  EXPECT_EQ(eng::Prefs::Shared().GetInt("IsMute"), 0);
}

TEST_F(MusicManagerTest, OneShotLeavesTheListInTheFirstFrameAfterItEnds) {
  eng::AudioSource* got = nullptr;
  M().PlaySound("Audio/Up.ogg", false, [&](eng::AudioSource* s) { got = s; });
  // The player is handed over only once the sound is loaded, not inside the call.
  EXPECT_FALSE(got);
  // No extra frames, so the quarter-second sound has barely begun when the frames are counted.
  Settle(0);
  ASSERT_TRUE(got);
  EXPECT_EQ(M().soundObj->Name(), "Sound");
  EXPECT_TRUE(M().soundObj->SurvivesSceneChange());
  EXPECT_EQ(M().soundList.size(), 1u);
  eng::Ref<eng::AudioSource> ref(got);
  int frames = 0;
  while (!M().soundList.empty() && frames < 100) {
    // Taken before the step: a sound that had already stopped by then should have left the list in
    // the step before.
    bool wasPlaying = ref && ref->IsPlaying();
    driver.Step();
    ++frames;
    if (!wasPlaying) FAIL() << "still listed a frame after it stopped";
  }
  EXPECT_NEAR(frames, 15, 1);  // 0.25 s at 60 frames a second
  EXPECT_FALSE(ref);
}

TEST_F(MusicManagerTest, LoopingSoundLivesUntilStopSound) {
  eng::AudioSource* loop = nullptr;
  M().PlaySound("Audio/Up.ogg", true, [&](eng::AudioSource* s) { loop = s; });
  Settle();
  // Two seconds, eight times the length of the clip, so a one-shot would be long gone.
  driver.Step(120);
  ASSERT_EQ(M().soundList.size(), 1u);
  auto* stranger = eng::SceneObject::Create("x")->AddComponent<eng::AudioSource>();
  M().StopSound(stranger);  // not ours: nothing happens
  M().StopSound(nullptr);
  EXPECT_EQ(M().soundList.size(), 1u);
  eng::Ref<eng::AudioSource> ref(loop);
  M().StopSound(loop);
  // The list entry goes at once; the player itself is checked after the next frame.
  EXPECT_TRUE(M().soundList.empty());
  driver.Step();
  EXPECT_FALSE(ref);
}

TEST_F(MusicManagerTest, SoundsOverlapEachOnItsOwnPlayer) {
  for (int i = 0; i < 5; ++i) M().PlaySound("Audio/Up.ogg");
  // No extra frames, so all five short sounds are still playing when checked.
  Settle(0);
  ASSERT_EQ(M().soundList.size(), 5u);
  for (auto& s : M().soundList) EXPECT_TRUE(s->IsPlaying());
  EXPECT_NE(M().soundList[0].Get(), M().soundList[1].Get());
}

TEST_F(MusicManagerTest, PauseAndStopWithoutAPlayerDoNothing) {
  M().PauseBKMusic();
  M().StopBKMusic();
  // Neither call created a player just to pause or stop it.
  EXPECT_FALSE(M().bkMusic);
  M().PlayBkMusic("Audio/BGM_W.ogg");
  Settle();
  M().PauseBKMusic();
  EXPECT_FALSE(M().bkMusic->IsPlaying());
  M().StopBKMusic();
  EXPECT_FALSE(M().bkMusic->IsPlaying());
}

}  // namespace
