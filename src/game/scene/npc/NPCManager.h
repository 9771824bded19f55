#pragma once
// Spawns the customers by day: buyers on the upper lane at an interval set by the stall and the
// signboard, passers-by on the lower lane every 6 to 12 seconds.
#include <optional>
#include <random>

#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "game/config/ConfigTables.h"
#include "game/core/SingletonMono.h"
#include "game/net/Responses.h"

class NPCManager : public SingletonMono<NPCManager> {
 public:
  static constexpr float kMoveSpeed = 0.6f;
  static constexpr int kBuyerOrder = 3;
  static constexpr int kPasserOrder = 6;

  eng::Vec3 rightPointUp{7, 0.4f, 0};
  eng::Vec3 rightPointDown{7, -0.3f, 0};
  eng::Vec3 leftPointUp{-5, 0.4f, 0};
  eng::Vec3 leftPointDown{-5, -0.3f, 0};
  float buyTime = 15;
  float indexTime = 5;
  eng::TaskHandle c1, c2;
  std::optional<CSheshiConfig> sheshiConfig;
  std::optional<CourtyardDataResponse> courtyardDataResponse;

  void Init() override;
  void UnInit() override;

  void StartGenerateNPC();
  void StopGenerateNPC();
  bool IsGenerating() const { return c1.IsRunning() || c2.IsRunning(); }

  void StartGenerateNPCTrue();
  void SheshiConfigCallBack(const CSheshiConfig& config);
  void CourtYardDataResponseCB(const CourtyardDataResponse& response);
  void GenerateNpc(bool isLeft, float moveSpeed, bool isBuy, float buyTime);

  // Tests make the draws repeatable.
  void Seed(unsigned seed) { rng.seed(seed); }

 private:
  eng::Task GenerateBuyNPCTask();
  eng::Task GenerateNPCTask();
  bool Coin();
  int Uniform(int lo, int hi);

  std::mt19937 rng{std::random_device{}()};
  bool wanted = false;  // between a start and a stop: a late first courtyard state may start spawning
};
