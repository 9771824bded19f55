/*
 * Logs a holder mismatch, telling a missing holder from a wrong one by uIControl.
 */
#include "game/ui/BaseUI.h"

#include "engine/core/Log.h"

void BaseUI::ReportWrongHolder() const {
  eng::Log::Error(std::string("panel ") + PanelName() + ": its template's root carries " +
                  (uIControl ? "another widget holder" : "no widget holder"));
}
