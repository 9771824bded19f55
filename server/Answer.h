#pragma once
// A successful answer: the protocol's status and message next to the answer's own fields.
#include <nlohmann/json.hpp>

namespace hsrv {

inline nlohmann::json Ok(nlohmann::json fields = nlohmann::json::object()) {
  fields["status"] = 200;
  fields["message"] = "success";
  return fields;
}

}  // namespace hsrv
