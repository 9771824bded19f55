#pragma once
// One looping background music with a 2-second fade between tracks, any number of sounds, and
// the player's mute choice ("IsMute") kept across runs.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Task.h"
#include "game/core/Single.h"

class MusicManager : public Single<MusicManager> {
 public:
  void Init() override;  // IsMute from the preferences

  bool IsMute() const { return isMute; }
  void SetIsMute(bool value);

  void PlayBkMusic(const std::string& name);
  void PauseBKMusic();
  void StopBKMusic();
  void PlaySound(const std::string& name, bool isLoop = false,
                 std::function<void(eng::AudioSource*)> callback = nullptr);
  void StopSound(eng::AudioSource* source);

  // Per-frame step: players that have stopped are destroyed.
  void Update() override;

  bool isMute = false;
  eng::Ref<eng::AudioSource> bkMusic;
  eng::Ref<eng::SceneObject> soundObj;
  std::vector<eng::Ref<eng::AudioSource>> soundList;
  eng::TaskHandle musicChange;

  static constexpr float kFadeSeconds = 2.0f;

 private:
  eng::Task ChangeMusic(std::string name);
  void StartTrack(std::shared_ptr<eng::AudioClip> clip);
  eng::AudioSource* MusicPlayer();
};
