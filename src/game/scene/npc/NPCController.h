#pragma once
// One customer figure: walks its lane, a buyer stops at the stall and shows its progress ring while
// it buys, the server pays the player, and the figure goes back to the pool at the end of its course.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"

namespace eng {
class SpriteRenderer;
}

enum class E_NpcState { Walk = 0, Idle = 1 };

class NPCController : public eng::Component {
 public:
  using Observer = std::function<void()>;

  static constexpr float kPasserWalkSeconds = 20.f;
  static constexpr float kWalkOnSeconds = 10.f;  // after a purchase
  static constexpr float kStallX = 1.f;          // where buyers stop

  E_NpcState state = E_NpcState::Idle;
  bool isLeft = false;
  float moveSpeed = 0;
  bool isBuyNpc = false;
  float buyTime = 0;
  int upLayerNum = 0;
  eng::Vec3 moveDir{1, 0, 0};
  eng::Ref<eng::SceneObject> walkAnimObj, buyAnimObj;
  eng::Ref<eng::SpriteRenderer> fillSprite;
  std::vector<Observer> startBuyEvent, buyOverEvent;
  std::vector<eng::Ref<eng::SpriteRenderer>> renderers;

  void InitNPC(bool isLeft, float moveSpeed, bool isBuyNpc, float buyTime);
  void SetOrder(int orderNum);
  void AddNPCEvent(Observer startBuy, Observer buyOver);
  void RemoveNPCEvent();

  // The ring's "_Angle": 0..360 degrees filled.
  void SetRingAngle(float degrees);
  float RingAngle() const;
  eng::SceneObject* RingHolder() const;

  void Update() override;

 private:
  eng::Task NPCControlTask();
  void StartBuy();
  void EndBuy();
  void Leave();
};
