#include "game/panels/rewards/RewardsModule.h"

#include "engine/ui/Button.h"
#include "game/panels/rewards/SurprisePanel.h"
#include "game/ui/PanelRegistry.h"

void RegisterRewards() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPanelType<SurprisePanel, SurprisePanelCtrl>(
      "SurprisePanelCtrl", [](SurprisePanelCtrl& c, eng::Binder& b, const nlohmann::json& d) {
        HS_BIND(c, b, d, close_btn, open_btn, frame);
      });
}
