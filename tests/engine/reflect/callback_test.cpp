// Plain callbacks: identity of handlers, unsubscription by an equal handler, changes during a raise,
// and handlers whose object has been destroyed.

#include <gtest/gtest.h>

#include "engine/reflect/callback.h"
#include "tests/engine/reflect/reflect_test_types.h"
#include "tests/support/world_test.h"

namespace {

using skate::testing::WorldTest;

struct Listener {
  std::vector<std::string>* journal;
  std::string name;
  void OnSpeed(float v) { journal->push_back(name + ":" + std::to_string(static_cast<int>(v))); }
  void Other(float) { journal->push_back(name + ":other"); }
};

TEST(Callback, EqualHandlersCallTheSameMethodOnTheSameObject) {
  std::vector<std::string> j;
  Listener a{&j, "a"}, b{&j, "b"};
  using H = engine::Callback<float>::Handler;
  EXPECT_EQ(H::Bind(&a, &Listener::OnSpeed), H::Bind(&a, &Listener::OnSpeed));
  EXPECT_NE(H::Bind(&a, &Listener::OnSpeed), H::Bind(&b, &Listener::OnSpeed));
  EXPECT_NE(H::Bind(&a, &Listener::OnSpeed), H::Bind(&a, &Listener::Other));
  H lambda([](float) {});
  H copy = lambda;
  EXPECT_EQ(lambda, copy);
  EXPECT_NE(lambda, H([](float) {}));
}

TEST(Callback, UnsubscribeWithAnEqualHandlerRemovesTheLastEqualOne) {
  std::vector<std::string> j;
  Listener a{&j, "a"}, b{&j, "b"};
  engine::Callback<float> cb;
  EXPECT_FALSE(cb.HasSubscribers());
  cb.Raise(1);  // nothing to call
  cb.Subscribe(&a, &Listener::OnSpeed);
  cb.Subscribe(&b, &Listener::OnSpeed);
  cb.Subscribe(&a, &Listener::OnSpeed);
  EXPECT_EQ(cb.Count(), 3u);
  cb.Unsubscribe(&a, &Listener::OnSpeed);
  cb.Unsubscribe(&a, &Listener::Other);  // not subscribed: nothing
  cb.Raise(5);
  EXPECT_EQ(j, (std::vector<std::string>{"a:5", "b:5"}));
  cb.Unsubscribe(&a, &Listener::OnSpeed);
  cb.Unsubscribe(&b, &Listener::OnSpeed);
  EXPECT_FALSE(cb.HasSubscribers());
}

TEST(Callback, ChangesDuringARaiseApplyFromTheNextRaise) {
  std::vector<std::string> j;
  engine::Callback<float> cb;
  Listener late{&j, "late"};
  engine::Callback<float>::Handler self;
  int depth = 0;
  self = engine::Callback<float>::Handler([&](float v) {
    j.push_back("self:" + std::to_string(static_cast<int>(v)));
    cb.Unsubscribe(self);                     // removing itself
    cb.Subscribe(&late, &Listener::OnSpeed);  // adding another
    if (depth++ == 0) cb.Raise(v + 1);        // raising again from inside
  });
  cb.Subscribe(self);
  cb.Subscribe([&](float v) { j.push_back("tail:" + std::to_string(static_cast<int>(v))); });
  cb.Raise(1);
  // The nested raise sees the changes made before it; the outer one finishes its own snapshot.
  EXPECT_EQ(j, (std::vector<std::string>{"self:1", "tail:2", "late:2", "tail:1"}));
  j.clear();
  cb.Raise(9);
  EXPECT_EQ(j, (std::vector<std::string>{"tail:9", "late:9"}));
}

class CallbackWorld : public WorldTest {};

TEST_F(CallbackWorld, HandlersOfDestroyedObjectsAreSkipped) {
  engine::Callback<float> cb;
  rt::Vehicle* v = Make("V").AddComponent<rt::Vehicle>();
  cb.Subscribe(v, &rt::Vehicle::setSpeed);
  cb.Raise(3);
  EXPECT_EQ(v->speed, 3.0f);
  world().DestroyImmediate(&v->sceneObject());
  cb.Raise(4);  // no call into the destroyed component
  EXPECT_TRUE(cb.HasSubscribers());
}

}  // namespace
