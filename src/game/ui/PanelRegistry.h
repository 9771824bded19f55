#pragma once
// Registration of panels: the widget holder as a template component type (its settings read from
// the template, its fields bound by node name) and the logic class by name.
#include <functional>
#include <string>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "game/ui/UIManager.h"

template <class Holder>
using HolderBinder = eng::BoundBinder<Holder>;

template <class Panel, class Holder>
void RegisterPanelType(const std::string& holderType, HolderBinder<Holder> bind) {
  eng::RegisterBound<Holder>(holderType, std::move(bind),
                             [](Holder& holder, const nlohmann::json& data) { holder.ReadSettings(data); });
  UIManager::RegisterPanel<Panel>();
}

// Registers the panels of the start-up chain and the tips layer. Safe to call more than once.
void RegisterCorePanels();
