/*
 * Plays one background track on a lasting player and each sound on a source of its own.
 * PlayBkMusic starts a track directly when nothing is playing, otherwise it runs ChangeMusic,
 * which fades out, loads and then calls StartTrack. Sounds join soundList once their clip arrives;
 * through that list SetIsMute, StopSound and Update reach them. Loads answer later, so callbacks
 * hold a Ref and check that the manager still exists.
 */
#include "game/core/resource/MusicManager.h"

#include <algorithm>

#include "engine/audio/AudioLoader.h"
#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"
#include "game/core/resource/ResourceManager.h"

namespace {
const char* const kMuteKey = "IsMute";

eng::SceneObject* SurvivingObject(const char* name) {
  eng::SceneObject* obj = eng::SceneObject::Create(name);
  obj->SetSurviveSceneChange(true);
  return obj;
}
}  // namespace

void MusicManager::Init() { isMute = eng::Prefs::Shared().GetInt(kMuteKey, 0) == 1; }

void MusicManager::SetIsMute(bool value) {
  // Covers what is playing now; players started later take isMute in StartTrack and PlaySound.
  isMute = value;
  if (auto* music = bkMusic.Get()) music->SetMute(value);
  for (auto& s : soundList)
    if (auto* src = s.Get()) src->SetMute(value);
  eng::Prefs::Shared().SetInt(kMuteKey, value ? 1 : 0);
}

// Made on first use, and again if the earlier player has been destroyed.
eng::AudioSource* MusicManager::MusicPlayer() {
  if (!bkMusic) bkMusic = SurvivingObject("BkMusic")->AddComponent<eng::AudioSource>();
  return bkMusic.Get();
}

void MusicManager::StartTrack(std::shared_ptr<eng::AudioClip> clip) {
  eng::AudioSource* player = bkMusic.Get();
  if (!player) return;
  player->SetClip(std::move(clip));
  player->SetLoop(true);
  // A fade has brought the volume down, so each track must be set back to full.
  player->SetVolume(1);
  player->SetMute(isMute);
  player->Play();
}

void MusicManager::PlayBkMusic(const std::string& name) {
  eng::AudioSource* player = MusicPlayer();
  if (!player->IsPlaying()) {
    eng::Ref<MusicManager> self(this);
    ResourceManager::Instance()->LoadMusicAsset(name, [self](std::shared_ptr<eng::AudioClip> clip) {
      if (auto* m = self.Get()) m->StartTrack(std::move(clip));
    });
    return;
  }
  musicChange.Stop();  // a newer track replaces the one being faded to
  musicChange = StartTask(ChangeMusic(name));
}

// Takes the name by value because the coroutine goes on after the caller's string may be gone.
eng::Task MusicManager::ChangeMusic(std::string name) {
  // Down by frame time / 2 each frame: silent after 2 seconds from full volume.
  while (true) {
    eng::AudioSource* player = bkMusic.Get();
    if (!player) co_return;
    // With 0.02 s frames the volume drops by 0.01 each frame, 100 frames from full. It starts from
    // the current volume, so a change that replaces one stopped at 0.5 needs only one more second.
    float volume = player->Volume() - float(eng::Time::deltaTime()) / kFadeSeconds;
    player->SetVolume(volume);
    if (volume <= 0) break;
    co_await eng::NextFrame{};
  }
  // The running change owns this result and the callback holds it weakly, so a load left over from
  // a stopped change cannot start its track.
  auto load = std::make_shared<eng::Pending<std::shared_ptr<eng::AudioClip>>>();
  std::weak_ptr<eng::Pending<std::shared_ptr<eng::AudioClip>>> weak = load;
  ResourceManager::Instance()->LoadMusicAsset(name, [weak](std::shared_ptr<eng::AudioClip> clip) {
    if (auto l = weak.lock()) l->Complete(std::move(clip));  // dropped when this change was stopped
  });
  co_await eng::WaitFor(load);
  StartTrack(load->Value());
}

void MusicManager::PauseBKMusic() {
  if (auto* music = bkMusic.Get()) music->Pause();
}

void MusicManager::StopBKMusic() {
  if (auto* music = bkMusic.Get()) music->Stop();
}

void MusicManager::PlaySound(const std::string& name, bool isLoop, std::function<void(eng::AudioSource*)> callback) {
  if (!soundObj) soundObj = SurvivingObject("Sound");
  eng::Ref<MusicManager> self(this);
  ResourceManager::Instance()->LoadAudioAsset(name, [self, isLoop, callback](std::shared_ptr<eng::AudioClip> clip) {
    MusicManager* m = self.Get();
    if (!m) return;
    // The object may have been destroyed while the clip was loading.
    if (!m->soundObj) m->soundObj = SurvivingObject("Sound");
    auto* source = m->soundObj->AddComponent<eng::AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLoop(isLoop);
    source->SetMute(m->isMute);
    source->Play();
    m->soundList.emplace_back(source);
    if (callback) callback(source);
  });
}

void MusicManager::StopSound(eng::AudioSource* source) {
  if (!source) return;
  // A source that is not on the list is left alone, so this only ends sounds begun by PlaySound.
  auto it = std::find(soundList.begin(), soundList.end(), eng::Ref<eng::AudioSource>(source));
  if (it == soundList.end()) return;
  soundList.erase(it);
  source->Stop();
  eng::SceneObject::Destroy(source);
}

void MusicManager::Update() {
  // Goes backwards because erasing shifts only later entries: removing entry 1 of 3 moves entry 2
  // into its place, and that one has already been checked.
  for (size_t i = soundList.size(); i-- > 0;) {
    eng::AudioSource* src = soundList[i].Get();
    if (src && src->IsPlaying()) continue;
    if (src) eng::SceneObject::Destroy(src);
    soundList.erase(soundList.begin() + long(i));
  }
}
