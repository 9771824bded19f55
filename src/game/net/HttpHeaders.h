#pragma once
// The run's header set (NetDataManager.httpHeaderDic): read by every request when it is sent.
#include "game/net/HttpHeaderSet.h"

struct HttpHeaders {
  static HttpHeaderSet& Shared();
  static void Set(std::string_view name, std::string value) { Shared().Set(name, std::move(value)); }
  static const std::string* Get(std::string_view name) { return Shared().Get(name); }
  static const std::vector<HttpHeaderSet::Entry>& All() { return Shared().Entries(); }
};
