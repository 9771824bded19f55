#pragma once
// Base of every event object; eventList holds every event that exists, for ClearAllEvent.
#include <any>
#include <vector>

class IResease {
 public:
  IResease();
  // Kept out of eventList: a callback list that belongs to one object, not to the bus.
  struct Unlisted {};
  explicit IResease(Unlisted) {}
  IResease(const IResease&) = delete;
  IResease& operator=(const IResease&) = delete;
  virtual ~IResease();

  // Removes the listener func when it is this event's listener type; anything else removes nothing.
  virtual void Resease(const std::any& func) = 0;
  virtual void RemoveAllListeners() = 0;

  static std::vector<IResease*>& eventList();
};
