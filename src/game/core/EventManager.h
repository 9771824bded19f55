/*
 * Keys each record event by its C++ type. Registering, unregistering and broadcasting all go
 * through CreateSprotoEvent, which makes the event on first use. A listener therefore hears only
 * broadcasts made with the very type it registered for.
 */
#pragma once
// The event bus: six named events, and one event per server record type.
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "game/core/FEvent.h"

class EventManager {
 public:
  static inline FEvent<int, std::string> OnNetProtocolError;  // envelope status, message
  static inline FEvent<> OnCurrencyChange;
  static inline FEvent<> OnUIOpen;
  static inline FEvent<std::string> OnUIClose;  // panel name
  static inline FEvent<int, int> OnItemChange;  // item id, new count
  static inline FEvent<> OnUpdateItem;

  static inline std::map<std::type_index, std::unique_ptr<IResease>> sprotoEventList;

  template <class T>
  static FEvent<T>& CreateSprotoEvent() {
    auto& slot = sprotoEventList[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<FEvent<T>>();
    // The slot for typeid(T) is filled above with an FEvent<T>, which is what makes this unchecked
    // cast valid.
    return static_cast<FEvent<T>&>(*slot);
  }
  template <class T>
  static void RegSprotoEvent(Delegate<T> cb) {
    CreateSprotoEvent<T>().AddEventListener(std::move(cb));
  }
  template <class T, class C, class M>
  static void RegSprotoEvent(C* obj, M C::*method) {
    CreateSprotoEvent<T>().AddEventListener(obj, method);
  }
  // A lambda listener must be removed with a copy of the registered Delegate; wrapping the same
  // lambda anew gives a different identity.
  template <class T>
  static void UnRegSprotoEvent(const Delegate<T>& cb) {
    CreateSprotoEvent<T>().RemoveListener(cb);
  }
  template <class T, class C, class M>
  static void UnRegSprotoEvent(C* obj, M C::*method) {
    CreateSprotoEvent<T>().RemoveListener(obj, method);
  }
  template <class T>
  static void SprotoBroadcastMessage(const T& st) {
    CreateSprotoEvent<T>().BroadcastMessage(st);
  }

  static void ClearAllSprotoEvent();
  static void ClearAllEvent();
};
