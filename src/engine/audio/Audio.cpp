/*
 * Plays clips through SDL_mixer while keeping its own playback state beside it. A player borrows a
 * mixer channel for a decoded chunk, or the single music slot for a stream, and gives it back in
 * Stop. Audio::Update moves the playheads, and where a clip's length is known the playhead, not
 * the mixer, decides when it ends. Players enter and leave Audio's list in their constructor and
 * destructor, so the raw pointers there own nothing.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace eng {

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
  if (music_) Mix_FreeMusic(music_);
}

std::shared_ptr<AudioClip> AudioClip::Stream(const std::string& path) {
  Audio::Instance().Open();
  if (!Audio::Instance().IsOpen()) {
    Log::Warning("Audio: no mixer; cannot stream " + path);
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = path;
  // The stream is the music's from here on (closed with it, or on failure); the decoder is chosen
  // by the file's contents, not its name.
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    Log::Warning("Audio: cannot open " + path + ": " + SDL_GetError());
    return nullptr;
  }
  clip->music_ = Mix_LoadMUS_RW(rw, 1);
  if (!clip->music_) {
    Log::Warning("Audio: cannot stream " + path + ": " + Mix_GetError());
    return nullptr;
  }
  double seconds = Mix_MusicDuration(clip->music_);
  // An unknown duration is reported as negative and kept as 0, which tells Advance to ask the
  // mixer when the stream ends.
  clip->length_ = seconds > 0 ? float(seconds) : 0.f;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  Audio::Instance().Open();
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = path;
  if (!Audio::Instance().IsOpen()) {
    Log::Warning("Audio: no mixer; cannot load " + path);
    return nullptr;
  }
  // Our own stream, closed here: the mixer leaks it when the data is not a sound.
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    Log::Warning("Audio: cannot open " + path + ": " + SDL_GetError());
    return nullptr;
  }
  clip->chunk_ = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!clip->chunk_) {
    Log::Warning("Audio: cannot load " + path + ": " + Mix_GetError());
    return nullptr;
  }
  // The mixer converts a chunk to its output format on loading, so the length follows from the
  // opened format, not the file's. At 44100 Hz, 2 channels and 2 bytes a sample, a second takes
  // 176400 bytes, and a chunk of 352800 lasts 2 s.
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  int bytes = SDL_AUDIO_BITSIZE(format) / 8;
  if (freq > 0 && channels > 0 && bytes > 0)
    clip->length_ = float(double(clip->chunk_->alen) / double(freq * channels * bytes));
  return clip;
}

// Has neither chunk nor music, so Play takes no channel and only the playhead runs.
std::shared_ptr<AudioClip> AudioClip::Silent(float seconds, const std::string& name) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->length_ = seconds;
  clip->name_ = name;
  return clip;
}

Audio& Audio::Instance() {
  static Audio audio;
  return audio;
}

bool Audio::Open() {
  if (open_) return true;
  if (failed_) return false;  // no mixer at all: do not retry every load
  auto openMixer = [] {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    return true;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && openMixer()) {
    open_ = true;
  } else {
    // No sound card (servers, CI): decode and mix into the dummy driver instead.
    Log::Warning(std::string("Audio: no device (") + SDL_GetError() + "); using the silent driver");
    // SDL picks its driver when the subsystem starts, so it is shut down before the hint is set
    // and then started again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && openMixer())
      open_ = true;
    else
      Log::Error(std::string("Audio: mixer unavailable: ") + SDL_GetError());
    failed_ = !open_;
  }
  if (open_) Mix_AllocateChannels(32);
  return open_;
}

void Audio::Close() {
  // Players stop while the mixer is still open and channels_ still filled, so each halts its sound
  // and forgets its channel number before those numbers lose their meaning.
  for (auto* p : players_) p->Stop();
  musicOwner_ = nullptr;
  if (open_) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  open_ = false;
  channels_.clear();
}

void Audio::Update(float dt) {
  // Copy: a player may be destroyed by what it triggers, never inside Advance itself.
  auto players = players_;
  // An earlier player in the copy may have led to a later one being destroyed, so each pointer is
  // looked up in the live list before it is used.
  for (auto* p : players)
    if (std::find(players_.begin(), players_.end(), p) != players_.end()) p->Advance(dt);
}

// The index in channels_ is the mixer's channel number. A slot stays taken until its player stops,
// even if the sample has already run out.
int Audio::AcquireChannel(AudioPlayer* p) {
  if (!open_) return -1;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (!channels_[i]) {
      channels_[i] = p;
      return int(i);
    }
  int n = int(channels_.size());
  // Passing -1 only asks for the current count. With 32 channels all taken, n is 32 and the mixer
  // grows to 64.
  if (n >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(std::max(32, n * 2));
  channels_.push_back(p);
  return n;
}

void Audio::ReleaseChannel(int channel) {
  if (channel < 0 || channel >= int(channels_.size())) return;
  if (open_) Mix_HaltChannel(channel);
  channels_[size_t(channel)] = nullptr;
}

void Audio::TakeMusic(AudioPlayer* p) {
  // The old owner's Stop comes back through ReleaseMusic, which halts the music and clears
  // musicOwner_, so the new owner must be set afterwards.
  if (musicOwner_ && musicOwner_ != p) musicOwner_->Stop();
  musicOwner_ = p;
}

void Audio::ReleaseMusic(AudioPlayer* p) {
  // A player that no longer owns the music must not silence the one that does.
  if (musicOwner_ != p) return;
  if (open_) Mix_HaltMusic();
  musicOwner_ = nullptr;
}

void Audio::Register(AudioPlayer* p) { players_.push_back(p); }

void Audio::Unregister(AudioPlayer* p) {
  players_.erase(std::remove(players_.begin(), players_.end(), p), players_.end());
}

AudioPlayer::AudioPlayer() { Audio::Instance().Register(this); }

AudioPlayer::~AudioPlayer() {
  Stop();
  Audio::Instance().Unregister(this);
}

void AudioPlayer::SetClip(std::shared_ptr<AudioClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

void AudioPlayer::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioPlayer::SetMute(bool m) {
  mute_ = m;
  ApplyVolume();
}

void AudioPlayer::ApplyVolume() {
  // Muting leaves volume_ alone, so unmuting brings the old level back. The mixer's scale ends at
  // 128: a volume of 0.5 gives 64.
  const int volume = mute_ ? 0 : int(std::lround(volume_ * MIX_MAX_VOLUME));
  if (channel_ >= 0) Mix_Volume(channel_, volume);
  if (streaming_) Mix_VolumeMusic(volume);
}

void AudioPlayer::Play() {
  Stop();
  if (!clip_) return;
  // Set before the mixer is tried and kept if it fails: the playhead then runs without sound, and
  // the clip still ends on time.
  playing_ = true;
  paused_ = false;
  time_ = 0;
  if (clip_->Music() && Audio::Instance().IsOpen()) {
    Audio::Instance().TakeMusic(this);
    streaming_ = true;
    // The mixer keeps a volume per channel and one for music, so the last user's level would
    // remain without this. streaming_ must already be set, or ApplyVolume skips the music.
    ApplyVolume();
    if (Mix_PlayMusic(clip_->Music(), loop_ ? -1 : 1) < 0) {
      Log::Warning(std::string("Audio: cannot play ") + clip_->Name() + ": " + Mix_GetError());
      Audio::Instance().ReleaseMusic(this);
      streaming_ = false;
    }
  } else if (clip_->Chunk()) {
    channel_ = Audio::Instance().AcquireChannel(this);
    if (channel_ >= 0) {
      ApplyVolume();
      // Channels count repeats, so 0 plays once, whereas Mix_PlayMusic counts plays and takes 1
      // for that; -1 is endless for both.
      if (Mix_PlayChannel(channel_, clip_->Chunk(), loop_ ? -1 : 0) < 0) {
        Log::Warning(std::string("Audio: cannot play ") + clip_->Name() + ": " + Mix_GetError());
        Audio::Instance().ReleaseChannel(channel_);
        channel_ = -1;
      }
    }
  }
}

void AudioPlayer::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (channel_ >= 0) Mix_Pause(channel_);
  if (streaming_) Mix_PauseMusic();
}

void AudioPlayer::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  if (channel_ >= 0) Mix_Resume(channel_);
  if (streaming_) Mix_ResumeMusic();
}

void AudioPlayer::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  if (channel_ >= 0) Audio::Instance().ReleaseChannel(channel_);
  channel_ = -1;
  if (streaming_) Audio::Instance().ReleaseMusic(this);
  streaming_ = false;
}

void AudioPlayer::Advance(float dt) {
  if (!playing_ || paused_ || !clip_) return;
  time_ += dt;
  float len = clip_->Length();
  if (streaming_ && len <= 0) {  // a stream that does not tell its length ends when the mixer says
    if (!loop_ && !Mix_PlayingMusic()) Stop();
    return;
  }
  if (loop_) {
    // Wraps rather than resets, to keep the overshoot: at length 2 s, a playhead of 2.3 becomes
    // 0.3. A length of 0 is left out because fmod would yield NaN.
    if (len > 0) time_ = std::fmod(time_, len);
    return;
  }
  if (time_ >= len) Stop();
}

}  // namespace eng
