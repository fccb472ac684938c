// The pull-data base: when a screen asks for its record, what Init and the redraw see, and pushes.

#include "game/foundation/data_controller/data_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/type_builder.h"
#include "game/foundation/data_controller/base_data_handler.h"
#include "game/foundation/data_controller/template_data_controller.h"
#include "tests/support/world_test.h"

namespace skate::data_controller_test {

// Tests how a controller gets its record, with a controller that writes each Init and redraw, and
// the value it could read then, to a journal. The fixture's Answer plays the supplying side: it
// listens for the request event and writes a record into the named field through reflection. Since
// a component on an active object starts at once, tests that need a listener or a stored record
// add it to an inactive object and activate that afterwards. The last tests cover the template
// controller, the data handler and the registry entries.
class PullTestController : public DataController {
  SKATE_TYPE(PullTestController, DataController)
 public:
  class Data : public DataController::Data {
    SKATE_TYPE(Data, DataController::Data)
   public:
    int value = 0;
  };
  class OtherData : public DataController::Data {
    SKATE_TYPE(OtherData, DataController::Data)
  };

  using DataController::UpdateStats;
  std::vector<std::string> journal;  // "init:<value>", "redraw:<value>"
  std::shared_ptr<Data> Typed() const { return GetData<Data>(); }

 protected:
  std::string Shown() const {
    auto d = GetData<Data>();
    return d ? std::to_string(d->value) : "none";
  }
  void Init() override { journal.push_back("init:" + Shown()); }
  // Declaring this name hides the base overloads; the using-declaration above brings them back, so
  // tests can call UpdateStats with a record and a flag on this class.
  void UpdateStats() override { journal.push_back("redraw:" + Shown()); }
  std::shared_ptr<DataController::Data> CreateDefaultData() override {
    auto d = std::make_shared<Data>();
    // -1 tells the default record from a plain Data, which holds 0, and from the values the tests
    // supply.
    d->value = -1;
    return d;
  }
};
SKATE_REGISTER_TYPE(PullTestController)
SKATE_REGISTER_TYPE_NAMED(PullTestController::Data, "PullTestController::Data")
SKATE_REGISTER_TYPE_NAMED(PullTestController::OtherData, "PullTestController::OtherData")

}  // namespace skate::data_controller_test

namespace {

using skate::DataController;
using skate::data_controller_test::PullTestController;
using Journal = std::vector<std::string>;

class DataControllerTest : public skate::testing::WorldTest {
 protected:
  // Answers every request as the data center does: by the field name, through reflection.
  void Answer(PullTestController& c, int value) {
    c.OnRequestUpdateData.Subscribe([this, value](engine::Component* who, std::string field) {
      requests.push_back(field);
      auto record = std::make_shared<PullTestController::Data>();
      record->value = value;
      const engine::FieldInfo* f = who->type()->FindField(field);
      // A failed ASSERT returns from this lambda, not from the test, which goes on with the field
      // unset.
      ASSERT_NE(f, nullptr);
      // The box holds a pointer to the base record type, because that is how the field is
      // declared.
      f->set(who, engine::Box(std::shared_ptr<DataController::Data>(record)));
    });
  }
  std::vector<std::string> requests;
};

TEST_F(DataControllerTest, EachEnableAndTheFirstFrameRequestAndTheAnswerIsInPlaceForInit) {
  engine::SceneObject& o = Make("Screen");
  o.SetActive(false);
  auto* c = o.AddComponent<PullTestController>();
  Answer(*c, 5);
  o.SetActive(true);  // created and enabled: default record, then the request
  Frames(1);          // first frame: the request again
  o.SetActive(false);
  o.SetActive(true);
  Frames(1);
  // Activation, first frame and second activation give one request each; the last frame adds none.
  EXPECT_EQ(requests, (std::vector<std::string>{"_data", "_data", "_data"}));
  // The default's -1 appears nowhere, so the answer was stored before Init ran each time.
  EXPECT_EQ(c->journal, (Journal{"init:5", "redraw:5", "init:5", "redraw:5", "init:5", "redraw:5"}));
}

TEST_F(DataControllerTest, WithoutAListenerItShowsTheDefaultOrTheStoredRecord) {
  auto* fresh = Make("Fresh").AddComponent<PullTestController>();
  EXPECT_EQ(fresh->journal, (Journal{"init:-1", "redraw:-1"}));

  engine::SceneObject& o = Make("Stored");
  o.SetActive(false);
  auto* stored = o.AddComponent<PullTestController>();
  auto record = std::make_shared<PullTestController::Data>();
  record->value = 9;
  stored->_data = record;  // what the scene stored is kept
  o.SetActive(true);
  // Compares pointers: this is the very record stored beforehand, not a copy.
  EXPECT_EQ(stored->GetData(), record);
  EXPECT_EQ(stored->journal, (Journal{"init:9", "redraw:9"}));
}

TEST_F(DataControllerTest, APushStoresTheRecordAndRunsInitOnlyWhenAsked) {
  auto* c = Make("Screen").AddComponent<PullTestController>();
  // Lets the first frame's own Init and redraw pass, so that the cleared journal then holds the
  // pushes alone.
  Frames(1);
  c->journal.clear();
  auto record = std::make_shared<PullTestController::Data>();
  record->value = 3;
  c->UpdateStats(record, false);
  EXPECT_EQ(c->journal, (Journal{"redraw:3"}));
  c->UpdateStats(record, true);
  EXPECT_EQ(c->journal, (Journal{"redraw:3", "init:3", "redraw:3"}));
  c->UpdateStats(nullptr, false);
  // A null push replaces the record instead of being ignored.
  EXPECT_EQ(c->GetData(), nullptr);
  EXPECT_EQ(c->journal.back(), "redraw:none");

  // Pushed by name through the registry, as event bindings do.
  const engine::MethodInfo* push = c->type()->FindMethod("UpdateStats");
  ASSERT_NE(push, nullptr);
  push->Invoke(c, {engine::Box(std::shared_ptr<DataController::Data>(record)), engine::Value(true)});
  // The null push had emptied the field, so finding the record here proves that Invoke stored it.
  EXPECT_EQ(c->Typed(), record);
}

TEST_F(DataControllerTest, TypedReadOfAnotherRecordTypeIsEmpty) {
  auto* c = Make("Screen").AddComponent<PullTestController>();
  c->UpdateStats(std::make_shared<PullTestController::OtherData>(), false);
  // The record itself is kept; it is the read as Data that comes back empty.
  EXPECT_NE(c->GetData(), nullptr);
  EXPECT_EQ(c->Typed(), nullptr);
}

TEST_F(DataControllerTest, TemplateControllerLogsThePushFlagAndSharesItsDefault) {
  auto* c = Make("Template").AddComponent<skate::TemplateDataController>();
  EXPECT_EQ(c->GetData(), c->_default);
  c->UpdateStats(nullptr, true);
  c->UpdateStats(c->_default, false);
  // The whole list is compared, so there is one line per push, and the flag is logged whether or
  // not a record came with it.
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"UpdateStats_______________________UpdateStats______True",
                                      "UpdateStats_______________________UpdateStats______False"}));
}

TEST_F(DataControllerTest, DataHandlerAsksWhenEnabledAndAnnouncesWhatItIsGiven) {
  engine::SceneObject& o = Make("Handler");
  o.SetActive(false);
  auto* h = o.AddComponent<skate::BaseDataHandler<int>>();
  std::vector<int> ready;
  int asked = 0;
  h->OnRequestData.Subscribe([&](skate::BaseDataHandler<int>* who) {
    ++asked;
    who->SetData(4);
  });
  // Both listeners are in place before activation: the request is answered inside its own event,
  // so OnDataReady fires during SetActive.
  h->OnDataReady.Subscribe([&](int v) { ready.push_back(v); });
  o.SetActive(true);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ready, std::vector<int>{4});
  EXPECT_EQ(h->GetData(), 4);
  EXPECT_EQ(h->type()->name(), "BaseDataHandler<Int32>");
}

TEST(DataControllerRegistryTest, TheRequestFieldAndEventAreReachableByName) {
  const engine::TypeInfo* t = PullTestController::StaticType();
  const engine::FieldInfo* f = t->FindField(DataController::kDataFieldName);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->type, DataController::Data::StaticType());
  const engine::EventInfo* e = t->FindEvent("OnRequestUpdateData");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ParamTypeNames(), "Component, String");
  EXPECT_TRUE(PullTestController::Data::StaticType()->IsA(DataController::Data::StaticType()));
}

}  // namespace
