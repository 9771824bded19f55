#pragma once
// Audio on SDL2_mixer. Playback state (playing, finished) follows the engine's clock through
// Update(dt), so it is the same with a real device, the dummy driver or no device at all.
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

// A sound: decoded whole (short sounds), or streamed from its file while it plays (music). Shared
// by every player that plays it.
class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Null when the file is missing or not decodable (reason logged).
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // Opens the file to be decoded while playing; only one streamed clip sounds at a time (a newer
  // one stops the older's player). Null when missing or not decodable.
  static std::shared_ptr<AudioClip> Stream(const std::string& path);
  // A silent clip of the given length (tests, and a stand-in when no mixer is open).
  static std::shared_ptr<AudioClip> Silent(float seconds, const std::string& name = "silent");

  float Length() const { return length_; }
  const std::string& Name() const { return name_; }
  Mix_Chunk* Chunk() const { return chunk_; }
  Mix_Music* Music() const { return music_; }

 private:
  AudioClip() = default;
  Mix_Chunk* chunk_ = nullptr;
  Mix_Music* music_ = nullptr;
  float length_ = 0;
  std::string name_;
};

class AudioPlayer;

// The mixer device. Open() falls back to the dummy driver when no device exists, and to
// silent bookkeeping when even that fails; the game never fails for want of sound.
class Audio {
 public:
  static Audio& Instance();
  bool Open();  // idempotent
  void Close();
  bool IsOpen() const { return open_; }
  bool HasDevice() const { return open_; }
  // Advances every player's playhead; called once a frame with the unscaled frame time.
  void Update(float dt);
  size_t Players() const { return players_.size(); }

 private:
  friend class AudioPlayer;
  int AcquireChannel(AudioPlayer* p);
  // The one player whose streamed clip sounds; the previous one is stopped.
  void TakeMusic(AudioPlayer* p);
  void ReleaseMusic(AudioPlayer* p);
  AudioPlayer* musicOwner_ = nullptr;
  void ReleaseChannel(int channel);
  void Register(AudioPlayer* p);
  void Unregister(AudioPlayer* p);

  bool open_ = false;
  bool failed_ = false;
  std::vector<AudioPlayer*> channels_;  // owner of each mixer channel
  std::vector<AudioPlayer*> players_;
};

// One voice: a clip, loop flag, volume (0..1) and mute. Any number may exist.
class AudioPlayer {
 public:
  AudioPlayer();
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  void SetClip(std::shared_ptr<AudioClip> clip);  // stops what plays
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }
  void SetVolume(float v);
  float Volume() const { return volume_; }
  void SetMute(bool m);
  bool Mute() const { return mute_; }

  void Play();  // from the start
  void Pause();
  void UnPause();
  void Stop();
  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return playing_ && paused_; }
  float Time() const { return time_; }

  void Advance(float dt);

 private:
  void ApplyVolume();
  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  int channel_ = -1;
  bool streaming_ = false;  // this player's clip is the one streaming
};

}  // namespace eng
