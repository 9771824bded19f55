#pragma once
// Fetches configuration tables by name from the game server, keeps them in memory for the run and
// hands the typed table to every later caller at once. Also runs the start-up preload.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/config/BaseConfig.h"
#include "game/core/SingletonTemplate.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/net/Requests.h"

struct AdParamList;

// Delivers a table answer like the bus does, and reports a refusal to the loader as well, so that a
// refused table leads to the reload box instead of a request that never ends.
template <class T>
struct ConfigSink {
  template <class R>
  static void Broadcast(const R& record) {
    NetBus::Broadcast<R>(record);
  }
  static void ProtocolError(int status, const std::string& message);
};

class DataManager : public SingletonTemplate<DataManager> {
 public:
  template <class T>
  using TableCallback = std::function<void(const T&)>;

  bool sdkInitSuccess = false;

  void Init() override {}

  // Delivers table T: at once when cached, else when the answer arrives. A transport failure
  // offers a reload to the player.
  template <class T>
  void GetGameConfig(TableCallback<T> callback = nullptr) {
    const std::string name(T::TableName);
    if (auto cached = Cached<T>(name)) {
      if (callback) callback(*cached);
      return;
    }
    SendConfigRequest<T>(
        name,
        [callback](std::shared_ptr<const T> table) {
          if (callback) callback(*table);
        },
        [this, callback](const std::string&) { OfferReload([this, callback] { GetGameConfig<T>(callback); }); });
  }

  void PreloadConfig();
  void Init3rdSdk(std::shared_ptr<AdParamList> list);

  // The cached table under `name`, or none.
  template <class T>
  std::shared_ptr<const T> Cached(const std::string& name) const {
    auto it = configDic.find(name);
    if (it == configDic.end()) return nullptr;
    return std::dynamic_pointer_cast<const T>(it->second);
  }
  bool IsCached(const std::string& name) const { return configDic.count(name) != 0; }

  // One request for table `name`. The first answer to arrive is stored; every caller gets the
  // stored table. An answer whose rows do not index counts as a failure and is not stored.
  template <class T>
  void SendConfigRequest(const std::string& name, std::function<void(std::shared_ptr<const T>)> onTable,
                         std::function<void(const std::string&)> onFail) {
    GameConfigRequset req;
    req.table_name = name;
    const int id = BeginRequest(name, onFail);
    StartRequest(NetTools::HttpPostConnectEx<T, ConfigSink<T>>(
        NetConst::GAME_CONFIG, req,
        [this, id, name, onTable, onFail](const T& answer) {
          EndRequest(id);
          if (!IsCached(name)) {
            auto table = std::make_shared<T>(answer);
            std::string error;
            if (!table->InitData(&error)) {
              RejectTable(name, error);
              if (onFail) onFail(error);
              return;
            }
            configDic.emplace(name, table);
          }
          if (onTable) onTable(Cached<T>(name));
        },
        [this, id, onFail](const std::string& error) {
          EndRequest(id);
          if (onFail) onFail(error);
        }));
  }

  // Shows splash tip 14 and the "重新加载" box: its button runs `retry`, its close control quits.
  void OfferReload(std::function<void()> retry);

  // The server refused table `name` (envelope status other than "200"): every request of it that
  // is still waiting fails.
  void OnRefused(const std::string& name, int status, const std::string& message);
  size_t PendingRequests() const { return pending.size(); }

 private:
  void StartRequest(eng::Task task);
  int BeginRequest(const std::string& name, std::function<void(const std::string&)> onFail);
  void EndRequest(int id);

  struct Pending {
    int id;
    std::string name;
    std::function<void(const std::string&)> onFail;
  };
  std::vector<Pending> pending;
  // Retries waiting on the reload box now offered; one box serves every failed table.
  std::vector<std::function<void()>> reloadRetries;
  int nextId = 1;
  void RejectTable(const std::string& name, const std::string& error);

  std::map<std::string, std::shared_ptr<BaseConfig>> configDic;
};

template <class T>
void ConfigSink<T>::ProtocolError(int status, const std::string& message) {
  NetBus::ProtocolError(status, message);
  DataManager::Instance()->OnRefused(std::string(T::TableName), status, message);
}
