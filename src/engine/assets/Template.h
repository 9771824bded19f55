#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// One node of a template file (format: docs/templates.md).
struct TemplateNode {
  std::string name;
  bool active = true;
  bool hasRect = false;
  nlohmann::json rect;                     // rect transform (UI nodes)
  nlohmann::json transform;                // world transform (world nodes)
  std::vector<nlohmann::json> components;  // each with a "type"
  std::vector<TemplateNode> children;

  // Depth-first search by node name (the node itself included).
  const TemplateNode* Find(std::string_view nodeName) const;
};

struct Template {
  std::string address;
  TemplateNode root;
};
using TemplatePtr = std::shared_ptr<const Template>;

// Reads and parses a template, resolving nested "template" references (which may not form a cycle).
// Null with `error` naming the file and the fault.
TemplatePtr LoadTemplateFile(const std::string& address, std::string* error);
TemplatePtr ParseTemplate(const nlohmann::json& doc, const std::string& address, std::string* error);

}  // namespace eng
