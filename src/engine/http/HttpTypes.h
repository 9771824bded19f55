#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

using HttpRequestId = std::uint64_t;

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT, DELETE…
  std::string url;
  std::vector<HttpHeader> headers;  // sent in this order
  std::string body;
};

struct HttpResponse {
  long status = 0;  // HTTP status; 0 when no answer arrived
  std::string body;
  std::vector<HttpHeader> headers;  // of the final answer, in arrival order
  std::string error;                // transport error text, or "HTTP <status>" for an error status
  bool transportFailed = false;     // connection, TLS, time-out…
  bool timedOut = false;

  // No connection failure and no HTTP error status.
  bool IsSuccess() const { return !transportFailed && status >= 200 && status < 400; }
  // Case-insensitive header lookup; null when absent.
  const std::string* Header(const std::string& name) const;
};

}  // namespace eng
