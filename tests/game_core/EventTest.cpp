/*
 * Pins down how events keep and call their listeners: a list in order of registration, duplicates
 * allowed, where object and operation together identify an entry. Most tests use an FEvent of
 * their own; the later ones go through EventManager, whose events are static and therefore shared
 * by the whole process. The panels write what they hear into one log, so a single comparison
 * checks who was called, with what and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/EventManager.h"

namespace {
// Record events are found by type, so these two must remain distinct types although each holds a
// single int.
struct UserDataResponse {
  int reward = 0;
};
struct LandListResponse {
  int count = 0;
};

// The log belongs to the fixture and is only pointed at here, so it has to outlive the panel.
struct Panel {
  std::vector<std::string>* log;
  std::string name;
  void OnItem(int id, int count) { log->push_back(name + ":item " + std::to_string(id) + "=" + std::to_string(count)); }
  // Takes the same arguments as OnItem, so nothing but the operation itself can tell the two
  // registrations apart.
  void OnOther(int, int) { log->push_back(name + ":other"); }
  void OnUser(const UserDataResponse& r) { log->push_back(name + ":user " + std::to_string(r.reward)); }
  void OnClose(std::string panel) { log->push_back(name + ":close " + panel); }
};
}  // namespace

class Events : public ::testing::Test {
 protected:
  // Listeners in the static events would otherwise survive into the next test and be called on
  // panels that no longer exist.
  void SetUp() override { EventManager::ClearAllEvent(); }
  void TearDown() override { EventManager::ClearAllEvent(); }
  std::vector<std::string> log;
  Panel a{&log, "a"}, b{&log, "b"};
};

TEST_F(Events, SameListenerTwiceIsCalledTwiceAndOneRemovalLeavesOne) {
  FEvent<int, int> ev;
  ev.AddEventListener(&a, &Panel::OnItem);
  ev.AddEventListener(&a, &Panel::OnItem);
  ev.BroadcastMessage(20001, 5);
  EXPECT_EQ(log.size(), 2u);
  ev.RemoveListener(&a, &Panel::OnItem);  // built anew: same object and operation
  log.clear();
  ev.BroadcastMessage(20001, 6);
  EXPECT_EQ(log, (std::vector<std::string>{"a:item 20001=6"}));
}

TEST_F(Events, IdentityIsTheObjectAndTheOperation) {
  FEvent<int, int> ev;
  ev.AddEventListener(&a, &Panel::OnItem);
  ev.AddEventListener(&b, &Panel::OnItem);
  ev.AddEventListener(&a, &Panel::OnOther);
  // The list holds two half matches, b with OnItem and a with OnOther; neither may be taken for
  // this pair.
  ev.RemoveListener(&b, &Panel::OnOther);  // not registered: nothing
  ev.RemoveListener(&a, &Panel::OnOther);
  ev.BroadcastMessage(1, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:item 1=2", "b:item 1=2"}));
}

TEST_F(Events, RemovalTakesTheMostRecentOccurrence) {
  FEvent<int, int> ev;
  ev.AddEventListener(&a, &Panel::OnItem);
  ev.AddEventListener(&b, &Panel::OnItem);
  ev.AddEventListener(&a, &Panel::OnItem);
  // The list is a, b, a. Taking the last a leaves a, b; taking the first would leave b, a and fail
  // the comparison of order below.
  ev.RemoveListener(&a, &Panel::OnItem);
  ev.BroadcastMessage(1, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:item 1=1", "b:item 1=1"}));
}

TEST_F(Events, ABroadcastCallsTheListAsItStoodWhenItBegan) {
  FEvent<> ev;
  // Declared before it is assigned, because the lambda refers to the very delegate that wraps it
  // in order to remove itself.
  Delegate<> self;
  int selfCalls = 0, added = 0;
  self = Delegate<>([&] {
    ++selfCalls;
    ev.RemoveListener(self);
    ev.AddEventListener([&] { ++added; });
  });
  ev.AddEventListener(self);
  // The list begins as self alone. During this call self leaves and the counter joins, but the
  // counter is first heard in the second broadcast, from which self is missing.
  ev.BroadcastMessage();
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(added, 0);
  ev.BroadcastMessage();
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(added, 1);
}

TEST_F(Events, ARemovedLaterListenerStillHearsTheBroadcastUnderWay) {
  FEvent<int, int> ev;
  ev.AddEventListener(Delegate<int, int>([&](int, int) { ev.RemoveListener(&b, &Panel::OnItem); }));
  ev.AddEventListener(&b, &Panel::OnItem);
  ev.BroadcastMessage(3, 4);
  // The first listener asks for the removal again, with b already gone, which changes nothing; b
  // therefore hears 4 but not 5.
  ev.BroadcastMessage(3, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"b:item 3=4"}));
}

TEST_F(Events, ReceiptUndoesExactlyItsRegistration) {
  FEvent<std::string> ev;
  EventHelper receipt = ev.Register(&a, &Panel::OnClose);
  ev.AddEventListener(&b, &Panel::OnClose);
  int lambdaCalls = 0;
  EventHelper lambdaReceipt = ev.Register([&](const std::string&) { ++lambdaCalls; });
  // Panel b listens with the same operation and must stay, as must the lambda; only the pair
  // registered for this receipt goes.
  receipt.Resease();
  ev.BroadcastMessage("ShopPanel");
  EXPECT_EQ(log, (std::vector<std::string>{"b:close ShopPanel"}));
  EXPECT_EQ(lambdaCalls, 1);
  lambdaReceipt.Resease();
  ev.BroadcastMessage("ShopPanel");
  EXPECT_EQ(lambdaCalls, 1);
}

TEST_F(Events, ReceiptOfOneLambdaLeavesAnotherLambdaListening) {
  FEvent<std::string> ev;
  int first = 0, second = 0;
  EventHelper firstReceipt = ev.Register([&](const std::string&) { ++first; });
  // Both lambdas have the same signature, so a removal that went by signature could take the wrong
  // one or both.
  EventHelper secondReceipt = ev.Register([&second](const std::string&) { ++second; });
  firstReceipt.Resease();
  ev.BroadcastMessage("ShopPanel");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  secondReceipt.Resease();
  ev.BroadcastMessage("ShopPanel");
  EXPECT_EQ(second, 1);
}

TEST_F(Events, ReseaseWithAnotherCallbackTypeRemovesNothing) {
  FEvent<int, int> ev;
  ev.AddEventListener(&a, &Panel::OnItem);
  // Through this interface the callback arrives as a std::any, so whether its type fits the event
  // can only be found out at run time.
  IResease& base = ev;
  // Neither a delegate of another signature nor a plain int matches what this event stores. Both
  // are ignored without an error, and the listener still hears the next broadcast.
  base.Resease(std::any(Delegate<std::string>(&a, &Panel::OnClose)));
  base.Resease(std::any(42));
  ev.BroadcastMessage(1, 1);
  EXPECT_EQ(log.size(), 1u);
  base.Resease(std::any(Delegate<int, int>(&a, &Panel::OnItem)));
  ev.BroadcastMessage(1, 1);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(Events, RecordEventsAreKeyedByTheExactTypeAndCreatedOnFirstUse) {
  EventManager::SprotoBroadcastMessage(UserDataResponse{5});  // nobody yet: creates the empty event
  FEvent<UserDataResponse>* created = &EventManager::CreateSprotoEvent<UserDataResponse>();
  EventManager::RegSprotoEvent<UserDataResponse>(&a, &Panel::OnUser);
  // The address is the same before and after registering: asking again hands back the existing
  // event with its listeners instead of replacing it.
  EXPECT_EQ(&EventManager::CreateSprotoEvent<UserDataResponse>(), created);
  EventManager::SprotoBroadcastMessage(LandListResponse{3});
  EventManager::SprotoBroadcastMessage(UserDataResponse{7});
  EXPECT_EQ(log, (std::vector<std::string>{"a:user 7"}));
  EventManager::UnRegSprotoEvent<UserDataResponse>(&a, &Panel::OnUser);
  EventManager::SprotoBroadcastMessage(UserDataResponse{8});
  EXPECT_EQ(log.size(), 1u);

  int lands = 0;
  // Kept in a variable because a lambda has no object and operation to name again at removal. The
  // total stays at 4; a removal that failed would make it 8.
  Delegate<LandListResponse> onLand([&](const LandListResponse& r) { lands += r.count; });
  EventManager::RegSprotoEvent<LandListResponse>(onLand);
  EventManager::SprotoBroadcastMessage(LandListResponse{4});
  EventManager::UnRegSprotoEvent<LandListResponse>(onLand);
  EventManager::SprotoBroadcastMessage(LandListResponse{4});
  EXPECT_EQ(lands, 4);
}

TEST_F(Events, ClearAllEventEmptiesNamedEventsClearSprotoLeavesThem) {
  EventManager::OnItemChange.AddEventListener(&a, &Panel::OnItem);
  EventManager::RegSprotoEvent<UserDataResponse>(&a, &Panel::OnUser);
  EventManager::ClearAllSprotoEvent();
  EventManager::OnItemChange.BroadcastMessage(1, 2);
  EventManager::SprotoBroadcastMessage(UserDataResponse{1});
  EXPECT_EQ(log, (std::vector<std::string>{"a:item 1=2"}));
  // Registered once more so that the full clearing has listeners of both kinds to drop; the log
  // then stays at its one line.
  EventManager::RegSprotoEvent<UserDataResponse>(&a, &Panel::OnUser);
  EventManager::ClearAllEvent();
  EventManager::OnItemChange.BroadcastMessage(1, 3);
  EventManager::SprotoBroadcastMessage(UserDataResponse{2});
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(Events, NamedEventsCarryTheirArguments) {
  int status = 0;
  std::string message;
  // The event is static while the lambda refers to locals of this test; TearDown clears it before
  // another test can broadcast.
  EventManager::OnNetProtocolError.AddEventListener(
      Delegate<int, std::string>([&](int s, const std::string& m) { status = s, message = m; }));
  EventManager::OnNetProtocolError.BroadcastMessage(500, "服务器错误");
  EXPECT_EQ(status, 500);
  EXPECT_EQ(message, "服务器错误");
  FEvent<int, int, int, int> four;
  int sum = 0;
  four.AddEventListener([&](int w, int x, int y, int z) { sum = w + x + y + z; });
  four.BroadcastMessage(1, 2, 3, 4);
  EXPECT_EQ(sum, 10);
}

TEST_F(Events, FreeFunctionsAreTheirOwnIdentity) {
  // Static because a member function of a local class cannot use the automatic variables around
  // it.
  static int hits = 0;
  struct F {
    static void Hit() { ++hits; }
  };
  FEvent<> ev;
  ev.AddEventListener(&F::Hit);
  // The function's address is the whole identity here, with no object involved, so naming it again
  // is enough to remove it.
  ev.RemoveListener(&F::Hit);
  ev.BroadcastMessage();
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(ev.ListenerCount(), 0u);
}
