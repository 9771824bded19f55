/*
 * Wraps an AudioPlayer as a scene component by forwarding calls to it and tying its sound to the
 * component's life.
 */
#pragma once
// A sound player living on a scene object; it stops when disabled or destroyed.
#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"

namespace eng {

class AudioSource : public Component {
 public:
  AudioPlayer& Player() { return player_; }

  void SetClip(std::shared_ptr<AudioClip> clip) { player_.SetClip(std::move(clip)); }
  const std::shared_ptr<AudioClip>& Clip() const { return player_.Clip(); }
  void SetLoop(bool loop) { player_.SetLoop(loop); }
  bool Loop() const { return player_.Loop(); }
  void SetVolume(float v) { player_.SetVolume(v); }
  float Volume() const { return player_.Volume(); }
  void SetMute(bool m) { player_.SetMute(m); }
  bool Mute() const { return player_.Mute(); }
  void Play() { player_.Play(); }
  void Pause() { player_.Pause(); }
  void UnPause() { player_.UnPause(); }
  void Stop() { player_.Stop(); }
  bool IsPlaying() const { return player_.IsPlaying(); }

  // This stops rather than pauses, so the position is lost and enabling the object again stays
  // silent until Play is called.
  void OnDisable() override { player_.Stop(); }
  void OnDestroy() override { player_.Stop(); }

 private:
  // Registers itself with Audio, whose Update advances it; the component needs no frame update of
  // its own.
  AudioPlayer player_;
};

}  // namespace eng
