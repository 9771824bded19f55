#pragma once
// The picture of a widget by address (images, world sprites). The widget keeps the address it
// asked for; the texture arrives on a later frame and is applied only while the widget lives, is
// not being destroyed and still asks for that address, so a later request wins.
#include <string>
#include <utility>

#include "engine/assets/TextureCache.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

// `wanted` names the widget's member holding the requested address; `apply(widget, texture)`
// takes the picture (null for an empty address, at once).
template <class W, class Apply>
void LoadPicture(W* widget, std::string W::*wanted, const std::string& address, Apply apply) {
  widget->*wanted = address;
  if (address.empty()) {
    apply(*widget, TexturePtr());
    return;
  }
  Ref<W> self(widget);
  TextureCache::Get().Load(address, [self, wanted, address, apply](TexturePtr tex) {
    W* w = self.Get();
    if (!w || w->Owner()->IsDestroying() || w->*wanted != address) return;
    apply(*w, std::move(tex));
  });
}

}  // namespace eng
