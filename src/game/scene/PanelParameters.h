/*
 * Carries the data a panel is opened with, in one small UIParameter type for each kind of opening.
 */
#pragma once
// Open arguments of the planting panels.
#include "game/ui/UIParameter.h"

class PlantPanelParameter : public UIParameter {
 public:
  explicit PlantPanelParameter(int land) : landId(land) {}
  int landId = 0;  // server plot id, 101..106
};

class PlantAccelerateParameter : public UIParameter {
 public:
  explicit PlantAccelerateParameter(int crop) : crop_id(crop) {}
  int crop_id = 0;
};

#include "game/config/ConfigTables.h"
#include "game/net/Responses.h"

class OrderDetailParamter : public UIParameter {
 public:
  // Taken by value and moved in, so the parameter owns its data and does not depend on the
  // caller's response staying alive.
  explicit OrderDetailParamter(OrderListResponse d) : data(std::move(d)) {}
  OrderListResponse data;
};

class OrderCompleteParameter : public UIParameter {
 public:
  explicit OrderCompleteParameter(int r) : reward(r) {}
  int reward = 0;
  // Not set by the constructor: it stays 0 unless the opener assigns it.
  int level = 0;
};

class GuidePanelParameter : public UIParameter {
 public:
  GuidePanelParameter(GuidetaskInfo info, GuideTaskResponse response)
      : guideTaskInfo(std::move(info)), guideResponse(std::move(response)) {}
  GuidetaskInfo guideTaskInfo;
  GuideTaskResponse guideResponse;
};
