/*
 * A disabled or hidden button returns before the sound, so a refused press stays silent.
 */
#include "game/ui/widgets/ButtonEx.h"

#include "game/core/resource/MusicManager.h"

void ButtonEx::Press() {
  if (!IsInteractable() || !Owner()->ActiveInHierarchy()) return;
  MusicManager::Instance()->PlaySound(kClickSound, false, nullptr);
  Button::Press();
}
