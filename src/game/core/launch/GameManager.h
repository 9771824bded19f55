#pragma once
// Holds the game-wide state once the player is in: the latest warehouse, order, courtyard and
// currency records, the heartbeat, the advert cool-downs and the offline reward offer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/config/ConfigTables.h"
#include "game/core/SingletonTemplate.h"
#include "game/net/Responses.h"

namespace eng {
class Texture;
}

enum class EEventType { DAY = 0, NIGHT = 1 };

struct advCountDown {
  std::string advKey;  // advert scene name, the key of the advert table
  float cd = 0;        // seconds left
};

class GameManager : public SingletonTemplate<GameManager> {
 public:
  // Makes this manager's records the balances the analytics report after a change, and offers the
  // advert table slot and the cool-downs to the modules below (GameHooks).
  void Init() override;

  using Empty = GameManagerEmpty;

  EEventType EventState() const { return eventState; }
  void EventState(EEventType type) { eventState = type; }
  void SetEventState(EEventType type) { eventState = type; }

  // Records are shared with the bus: the manager keeps the object that was broadcast.
  std::shared_ptr<StoreListResponse> StoreList = std::make_shared<StoreListResponse>();
  std::shared_ptr<OrderListResponse> OrderListInfo = std::make_shared<OrderListResponse>();
  std::shared_ptr<CourtyardDataResponse> CoutyardInfo = std::make_shared<CourtyardDataResponse>();
  int OrderLevel = 0;
  std::shared_ptr<UserDataResponse> UserData = std::make_shared<UserDataResponse>();

  static constexpr float heartbeatCoolDown = 300.0f;
  float heartbeatCountDown = heartbeatCoolDown;
  std::shared_ptr<eng::Texture> WechatHeadIcon;
  std::vector<::advCountDown> advCountDown;
  CAdvertConfig advertConfig;
  float LeaveTime = 0;
  bool LoginSuccess = false;

  void EnterGame();
  void AddEventListener();
  void CheckOfflineReward(const OfflineRewardResponse& response);
  void Tick();
  void ClearData();
  void UpdateUserdata(std::function<void(const UserDataResponse&)> callback);
  void SendHeartBeat();
  bool isCoolDown(const std::string& id) const;
  std::string RemainCD(const std::string& id) const;
  int GetItemNumByID(int id) const;

  // Starts a cool-down for an advert scene, with the scene's cd from the advert table.
  void AddAdvCountDown(const std::string& scene);

  // The start-up component's pause and resume handler.
  void OnApplicationPause(bool paused);

 private:
  void OnStoreList(const StoreListResponse& r);
  void OnItemChange(int id, int count);
  void OnUserData(const UserDataResponse& r);
  void OnCourtyard(const CourtyardDataResponse& r);
  void OnOfflineReward(const OfflineRewardResponse& r);

  EEventType eventState = EEventType::DAY;
  bool listening = false;
};
