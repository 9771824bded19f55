/*
 * Builds the requests that the task templates send: trust settings first, then address, body and
 * shared headers. Configuration and headers are read anew for every request, so a change takes
 * effect on the next one.
 */
#include "game/net/NetTools.h"

#include <filesystem>

#include "engine/http/HttpClient.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaders.h"

std::string NetTools::Address(const std::string& path) { return head + AppConfig::Get().uri + path; }

void NetTools::SetHttpHeader(eng::HttpRequest& request, const HttpHeaderSet& headers) {
  for (const auto& [name, value] : headers) {
    bool replaced = false;
    for (auto& h : request.headers) {
      if (h.name == name) {
        h.value = value;
        replaced = true;
      }
    }
    if (!replaced) request.headers.push_back({name, value});
  }
}

eng::HttpRequest NetTools::MakeRequest(const char* method, const std::string& path, std::string body) {
  ApplyTrustSettings();
  eng::HttpRequest r;
  r.method = method;
  r.url = Address(path);
  r.body = std::move(body);
  SetHttpHeader(r, HttpHeaders::Shared());
  return r;
}

// Run uses this to decide whether a 401 is worth a new login; an empty Authorization value does
// not count.
bool NetTools::CarriesSession(const eng::HttpRequest& request) {
  for (const auto& h : request.headers)
    if (h.name == "Authorization" && !h.value.empty()) return true;
  return false;
}

void NetTools::ApplyTrustSettings() {
  static std::string applied;
  static bool done = false;
  const std::string ca = AppConfig::Get().CaFilePath();
  // The done flag is needed besides applied: an empty CA path equals the initial applied, and the
  // first call must still configure the client.
  if (done && ca == applied) return;
  if (!ca.empty() && !std::filesystem::exists(ca))
    eng::Log::Warning("server certificate file " + ca + " is missing; run scripts/local-setup.sh");
  auto& client = eng::HttpClient::Shared();
  // Starts from the client's current settings so that only caFile changes.
  eng::HttpSettings s = client.Settings();
  s.caFile = ca;
  client.Configure(std::move(s));
  applied = ca;
  done = true;
}
