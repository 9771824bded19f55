#include "engine/platform/Services.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioLoader.h"
#include "engine/core/Engine.h"
#include "engine/dns/HostLookup.h"
#include "engine/http/HttpClient.h"
#include "engine/tween/TweenManager.h"

namespace eng {

void InstallServices(Engine& engine) {
  Engine* e = &engine;
  engine.AddPhaseHook(Phase::Net, [e] {
    HttpClient::Shared().Poll();
    HostLookup::Shared().Poll();
    AudioLoader::Instance().Poll();
    // Before component updates, so a sound that ended reads as stopped this frame.
    Audio::Instance().Update(float(e->GetClock().unscaledDeltaTime()));
  });
  engine.AddPhaseHook(Phase::Tweens, [e] {
    TweenManager::Instance().Update(float(e->GetClock().deltaTime()), float(e->GetClock().unscaledDeltaTime()));
  });
}

}  // namespace eng
