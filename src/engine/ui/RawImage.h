#pragma once
#include "engine/render/Texture.h"
#include "engine/ui/UIGraphic.h"

namespace eng {

// A texture that is not an asset picture, e.g. a downloaded avatar.
class RawImage : public UIGraphic {
 public:
  TexturePtr texture;
  SDL_FRect uvRect{0, 0, 1, 1};  // fraction of the texture, top-left origin
  void Draw(UIDrawContext& ctx) override;
};

}  // namespace eng
