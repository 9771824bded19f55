#pragma once
// Registration of panels: the widget holder as a template component type (its settings read from
// the template, its fields bound by node name) and the logic class by name.
#include <functional>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "game/ui/UIManager.h"

template <class Holder>
using HolderBinder = std::function<void(Holder&, eng::Binder&, const nlohmann::json&)>;

template <class Panel, class Holder>
void RegisterPanelType(const std::string& holderType, HolderBinder<Holder> bind) {
  eng::ComponentRegistry::Register(
      holderType, [bind](eng::SceneObject& obj, const nlohmann::json& data, eng::BuildContext& ctx) -> eng::Component* {
        auto* holder = obj.AddComponent<Holder>();
        holder->ReadSettings(data);
        if (bind) {
          eng::Ref<Holder> ref(holder);
          ctx.AfterBuild([ref, bind, data](eng::Binder& b) {
            if (Holder* h = ref.Get()) bind(*h, b, data);
          });
        }
        return holder;
      });
  UIManager::RegisterPanel<Panel>();
}

// Registers the panels of the start-up chain and the tips layer. Safe to call more than once.
void RegisterCorePanels();
