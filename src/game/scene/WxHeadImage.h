#pragma once
// The player's WeChat avatar, downloaded once per run and kept by the game manager.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace eng {
class RawImage;
}

eng::Task GetWxHeadImage(std::string url, eng::Ref<eng::RawImage> image);
