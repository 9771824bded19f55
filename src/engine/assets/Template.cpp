/*
 * Parses template JSON into a tree of nodes, expanding references to other templates on the way.
 * Node fills one node and recurses into its children; on a "template" key it calls Load, which
 * reads that file and runs a new Parser over it. The result is copied into the including node,
 * whose own keys are then applied on top. The parsers of one load share the set of open addresses
 * and the error text, and any failure makes the whole load return null.
 */
#include "engine/assets/Template.h"

#include <fstream>
#include <set>

#include "engine/assets/AssetPaths.h"

namespace eng {

namespace {

struct Parser {
  std::string address;
  // Addresses being parsed right now, from the outermost file inward; shared with the nested
  // parsers.
  std::set<std::string>* stack;
  std::string* error;

  bool Fail(const std::string& where, const std::string& what) {
    // The first message is kept, so the innermost fault isn't overwritten as the failure travels
    // outward.
    if (error && error->empty()) *error = "template \"" + address + "\", node \"" + where + "\": " + what;
    return false;
  }

  bool Node(const nlohmann::json& j, TemplateNode& out, const std::string& path) {
    if (!j.is_object()) return Fail(path, "a node must be an object");
    if (j.contains("template")) {
      if (!j["template"].is_string()) return Fail(path, "\"template\" must be an address");
      std::string nested = j["template"].get<std::string>();
      // If A includes B and B includes A, the set holds A and B when B's reference is reached, so
      // it fails here instead of recursing forever.
      if (stack->count(nested)) return Fail(path, "template \"" + nested + "\" includes itself");
      TemplatePtr inner = Load(nested);
      if (!inner) return false;
      out = inner->root;
      // The including node may rename, move, hide and extend the included one.
      if (j.contains("name")) out.name = j["name"].get<std::string>();
    }
    if (j.contains("name")) {
      if (!j["name"].is_string()) return Fail(path, "\"name\" must be text");
      out.name = j["name"].get<std::string>();
    }
    if (out.name.empty()) return Fail(path, "every node needs a \"name\"");
    // Used in error messages, such as "Panel/Row/Icon". It starts afresh in each included file,
    // where the message carries that file's address.
    std::string here = path.empty() ? out.name : path + "/" + out.name;
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return Fail(here, "\"active\" must be true or false");
      out.active = j["active"].get<bool>();
    }
    if (j.contains("rect")) {
      if (!j["rect"].is_object()) return Fail(here, "\"rect\" must be an object");
      if (out.hasRect) {
        // Merges key by key: an included {"w": 100, "h": 40} with {"w": 120} here becomes {"w":
        // 120, "h": 40}. The transform below is replaced whole instead.
        out.rect.update(j["rect"]);
      } else {
        out.rect = j["rect"];
      }
      out.hasRect = true;
    }
    if (j.contains("transform")) {
      if (!j["transform"].is_object()) return Fail(here, "\"transform\" must be an object");
      out.transform = j["transform"];
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) return Fail(here, "\"components\" must be a list");
      for (const auto& c : j["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return Fail(here, "every component needs a \"type\"");
        // Appended after those of the included template, as the children are below; neither list
        // can remove or replace an inherited entry.
        out.components.push_back(c);
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) return Fail(here, "\"children\" must be a list");
      for (const auto& c : j["children"]) {
        TemplateNode child;
        if (!Node(c, child, here)) return false;
        out.children.push_back(std::move(child));
      }
    }
    return true;
  }

  TemplatePtr Load(const std::string& nested) {
    std::string why;
    auto path = AssetPaths::Resolve(nested, &why);
    // Resolve also accepts addresses with an extension, such as "Icon/coin.png"; these leave why
    // empty and get their own message.
    if (path.empty() || !AssetPaths::IsTemplate(nested)) {
      Fail(address, why.empty() ? "\"" + nested + "\" is not a template address" : why);
      return nullptr;
    }
    std::ifstream in(path);
    if (!in) {
      Fail(address, "template \"" + nested + "\" not found (" + path.string() + ")");
      return nullptr;
    }
    auto doc = nlohmann::json::parse(in, nullptr, false, true);
    if (doc.is_discarded()) {
      Fail(address, "template \"" + nested + "\" is not valid JSON");
      return nullptr;
    }
    stack->insert(nested);
    Parser inner{nested, stack, error};
    auto t = std::make_shared<Template>();
    t->address = nested;
    bool ok = inner.Node(doc, t->root, "");
    // Taken out again so that siblings may include the same template; only nesting inside itself
    // is refused.
    stack->erase(nested);
    return ok ? t : nullptr;
  }
};

}  // namespace

const TemplateNode* TemplateNode::Find(std::string_view nodeName) const {
  if (name == nodeName) return this;
  for (const auto& c : children) {
    if (auto* f = c.Find(nodeName)) return f;
  }
  return nullptr;
}

TemplatePtr LoadTemplateFile(const std::string& address, std::string* error) {
  std::set<std::string> stack;
  Parser p{address, &stack, error};
  return p.Load(address);
}

TemplatePtr ParseTemplate(const nlohmann::json& doc, const std::string& address, std::string* error) {
  // The document didn't come through Load, which would add its address, so it is entered here to
  // catch references back to it.
  std::set<std::string> stack{address};
  Parser p{address, &stack, error};
  auto t = std::make_shared<Template>();
  t->address = address;
  if (!p.Node(doc, t->root, "")) return nullptr;
  return t;
}

}  // namespace eng
