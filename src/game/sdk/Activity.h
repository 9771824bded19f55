#pragma once
#include "engine/java/JavaClass.h"
#include "game/core/SingletonTemplate.h"

// The current Android activity, passed first by almost every SDK call.
class Activity : public SingletonTemplate<Activity> {
 public:
  eng::JavaObject context;      // the engine player's currentActivity
  eng::JavaClass activityCls;   // the engine's Java player class
  eng::JavaObject activityObj;  // PlayerActivityEx.sPlayer

 private:
  friend class SingletonTemplate<Activity>;
  Activity();
};
