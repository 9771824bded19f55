#pragma once
// What the currency effect needs of the main panel: where each balance label sits and its pop.
// The main panel implements it; until it is open, effects are dropped.
#include "engine/core/Affine2.h"

enum class E_CurrencyType { RedPacket = 0, Coin = 1, Gold = 2 };

class CurrencyTarget {
 public:
  virtual ~CurrencyTarget() = default;
  // UI-space position of the balance label of `type` (coin_txt, hongbao_txt, yuanbao_txt).
  virtual eng::Point2 BalanceWorldPosition(E_CurrencyType type) = 0;
  // Punches the balance `times` times, `interval` apart, then shows "+amount".
  virtual void UIShowEffects(E_CurrencyType type, int amount, int times, float interval) = 0;
};
