#include "game/guide/GuideManager.h"

void GuideManager::Init() {}
void GuideManager::UnInit() {}
