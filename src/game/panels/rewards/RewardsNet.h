/*
 * Starts GET and POST requests as coroutines in the Net work group, with optional callbacks for
 * the reply and for failure.
 */
#pragma once
// Requests of the reward panels, started in the Net work group.
#include <string>
#include <utility>

#include "game/core/CoroutineMgr.h"
#include "game/net/NetTools.h"

namespace rewards {

template <class T>
void Get(const char* path, NetCallback<T> cb = nullptr, NetFailCallback fail = nullptr) {
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net,
                                           NetTools::HttpGetConnectEx<T>(path, std::move(cb), std::move(fail)));
}

// T comes first so that a caller names the reply type, as in Post<Reply>(path, req), and Request
// is deduced.
template <class T, class Request>
void Post(const char* path, const Request& request, NetCallback<T> cb = nullptr, NetFailCallback fail = nullptr) {
  CoroutineMgr::Instance()->StartCoroutine(
      EWorkType::Net, NetTools::HttpPostConnectEx<T>(path, request, std::move(cb), std::move(fail)));
}

}  // namespace rewards
