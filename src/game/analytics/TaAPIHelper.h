#pragma once
// The analytics sender is part of the SDK bridge (the SDK forwards every event); game code keeps
// including it from here.
#include "game/sdk/TaAPIHelper.h"
