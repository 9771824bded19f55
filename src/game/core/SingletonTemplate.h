#pragma once
// A plain-object singleton: created with new T on first use, Init() right after the instance is set.
#include <atomic>
#include <mutex>

template <class T>
class SingletonTemplate {
 public:
  // Creation is locked and re-entrant: Init() may reach Instance() of this or another singleton.
  static T* Instance() {
    if (T* p = instance.load(std::memory_order_acquire)) return p;
    std::lock_guard lock(syncRoot);
    if (!instance.load(std::memory_order_relaxed)) {
      T* created = new T();
      instance.store(created, std::memory_order_release);
      created->Init();
    }
    return instance.load(std::memory_order_acquire);
  }
  static void CreateInstance() { Instance(); }
  static bool HasInstance() { return instance.load(std::memory_order_acquire) != nullptr; }
  static void DestroyInstance() {
    std::lock_guard lock(syncRoot);
    if (T* p = instance.load(std::memory_order_acquire)) {
      p->UnInit();
      instance.store(nullptr, std::memory_order_release);
      delete p;
    }
  }

  virtual void Init() {}
  virtual void UnInit() {}
  virtual ~SingletonTemplate() = default;

 protected:
  SingletonTemplate() = default;

 private:
  static inline std::atomic<T*> instance{nullptr};
  static inline std::recursive_mutex syncRoot;
};
