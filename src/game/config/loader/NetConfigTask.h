/*
 * Polls rather than blocks: work() takes the table from the loader's cache or sends one request,
 * and later calls only report isFinish. A failed request leaves the task unfinished and offers a
 * reload, whose button clears isDone so that the next work() tries again. workComplate() then
 * hands over the table held in t.
 */
#pragma once
// Fetches one configuration table as a task of the SDK task queue, so a series of tables arrives
// strictly one after another.
#include <functional>
#include <memory>
#include <string>

#include "game/config/loader/DataManager.h"
#include "game/sdk/ITask.h"

template <class T>
class NetConfigTask : public ITask, public std::enable_shared_from_this<NetConfigTask<T>> {
 public:
  using OnResponse = std::function<void(const T&)>;
  using OnFail = std::function<void()>;

  NetConfigTask(std::string name, OnResponse onResponse = nullptr, OnFail onfail = nullptr)
      : configName(std::move(name)), onResponse(std::move(onResponse)), onfail(std::move(onfail)) {}

  std::string configName;
  std::shared_ptr<const T> t;
  bool isFinish = false;
  bool isDone = false;
  OnResponse onResponse;
  OnFail onfail;
  // Attempts started: one failure followed by one reload gives 2, however often work() was polled
  // in between.
  int count = 0;

  bool work() override {
    if (isDone) return isFinish;
    DataManager* dm = DataManager::Instance();
    if (auto cached = dm->Cached<T>(configName)) {
      t = cached;
      isFinish = true;
    } else {
      // Weak, so an answer that arrives after the task is gone is ignored; shared_from_this()
      // needs the task to be owned by a shared_ptr.
      std::weak_ptr<NetConfigTask> weak = this->shared_from_this();
      dm->SendConfigRequest<T>(
          configName,
          [weak](std::shared_ptr<const T> table) {
            if (auto self = weak.lock()) {
              self->t = std::move(table);
              self->isFinish = true;
            }
          },
          [weak](const std::string& msg) {
            if (auto self = weak.lock()) self->OnResponseFail(msg);
          });
    }
    isDone = true;
    count += 1;
    return isFinish;
  }

  void workComplate() override {
    if (t) {
      if (onResponse) onResponse(*t);
    } else if (onfail) {
      onfail();
    }
  }

  void OnResponseFail(const std::string& msg) {
    std::weak_ptr<NetConfigTask> weak = this->shared_from_this();
    DataManager::Instance()->OfferReload([weak] {
      if (auto self = weak.lock()) self->OnRefresh();
    });
  }

  void OnRefresh() { isDone = false; }
};
