#pragma once
// The one way game code sends a request: started in the Net work group, the answer decoded into T,
// handed to `onAnswer` and then broadcast on the event bus; `onFail` gets transport failures, and
// `onRefused` this request's own refusal before the bus does (a refusal on the bus names no request,
// so whoever waits for one request's refusal listens here, not there).
// A panel passes its callbacks through its Guard, so an answer after the close does nothing:
//   net::Get<LandCropListResponse>(NetConst::LAND_CROP_LISTS, Guard([this](const auto& r) { Show(r); }));
#include <utility>

#include "game/core/CoroutineMgr.h"
#include "game/net/NetTools.h"

namespace net {

template <class T>
void Get(const char* path, NetCallback<T> onAnswer = nullptr, NetFailCallback onFail = nullptr,
         NetRefusedCallback onRefused = nullptr) {
  CoroutineMgr::Instance()->StartCoroutine(
      EWorkType::Net,
      NetTools::HttpGetConnectEx<T>(path, std::move(onAnswer), std::move(onFail), std::move(onRefused)));
}

template <class T, class Request>
requires rec::IsRecordV<Request>
void Post(const char* path, const Request& request, NetCallback<T> onAnswer = nullptr, NetFailCallback onFail = nullptr,
          NetRefusedCallback onRefused = nullptr) {
  CoroutineMgr::Instance()->StartCoroutine(
      EWorkType::Net,
      NetTools::HttpPostConnectEx<T>(path, request, std::move(onAnswer), std::move(onFail), std::move(onRefused)));
}

}  // namespace net
