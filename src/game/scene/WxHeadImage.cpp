/*
 * Puts the avatar on an image, downloading it only while the game manager holds none; a failed
 * attempt stores nothing, so a later call tries again.
 */
#include "game/scene/WxHeadImage.h"

#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/http/HttpAwait.h"
#include "engine/ui/RawImage.h"
#include "game/core/launch/GameManager.h"

eng::Task GetWxHeadImage(std::string url, eng::Ref<eng::RawImage> image) {
  GameManager* gm = GameManager::Instance();
  if (!gm->WechatHeadIcon) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
      eng::Log::Warning("avatar address is not a web address; kept the default picture");
      co_return;
    }
    eng::PictureResult r = co_await eng::PictureAwait(url);
    if (!r.pixels) {
      eng::Log::Warning("avatar download failed: " + r.response.error);
      co_return;
    }
    gm->WechatHeadIcon = eng::TextureCache::Get().FromSurface(r.pixels.get(), "wx_head_icon");
  }
  // The image may have gone during the download; the picture is kept for the next caller all the
  // same.
  if (eng::RawImage* img = image.Get()) img->texture = gm->WechatHeadIcon;
}
