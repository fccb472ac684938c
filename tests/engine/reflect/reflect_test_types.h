/*
 * Supplies objects whose state shows what reflection or an event did to them. Several Vehicle
 * methods append a line to its calls journal, so a test can check which method ran, with which
 * arguments and in what order. Field defaults are visible in the declarations, and the Bind
 * functions declared here are defined in the matching source file, where members get their
 * registered names. A member added here stays unknown to the registry until its Bind lists it.
 */
#pragma once
// A small registered hierarchy shared by the reflection tests: a vehicle component with one member of
// every kind, a car that derives from it and implements an interface, a record, an enumeration, a
// nested record and a data asset.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/wired_event.h"

namespace rt {

// The values matter to the parsing tests: "Happy, Angry" combines 1 and 2 into 3, a number that
// has no enumerator of its own.
enum class Mood { Calm = 0, Happy = 1, Angry = 2 };
SKATE_DECLARE_ENUM(Mood)

struct Stats : engine::Record {
  SKATE_TYPE(Stats, engine::Record)
  int level = 1;
  float power = 0.5f;
  std::vector<int> scores;
  static void Bind(engine::TypeBuilder<Stats>& t);
};

// A shared_ptr<Stats> such as Vehicle::sharedStats can point to one of these, whereas assigning
// one to the by-value stats member would keep only the Stats part.
struct BonusStats : Stats {
  SKATE_TYPE(BonusStats, Stats)
  std::string bonus = "none";
  static void Bind(engine::TypeBuilder<BonusStats>& t);
};

// Honk is pure virtual, so the interface cannot be instantiated and the registry reports that it
// cannot be created.
class IHonk {
  SKATE_INTERFACE(IHonk)
 public:
  virtual ~IHonk() = default;
  virtual std::string Honk() const = 0;
};

class Garage : public engine::DataAsset {
  SKATE_TYPE(Garage, engine::DataAsset)
 public:
  int capacity = 2;
  std::string city = "Hanoi";
  engine::Ref<engine::Template> model;
  static void Bind(engine::TypeBuilder<Garage>& t);
};

class Vehicle : public engine::Behaviour {
  SKATE_TYPE(Vehicle, engine::Behaviour)
 public:
  float speed = 1.0f;
  int wheels = 4;
  std::string label = "car";
  engine::Vec3 offset{0.0f};
  Mood mood = Mood::Calm;
  engine::Ref<engine::SceneObject> buddy;
  // Takes the Vehicle component itself; the scene object that carries it is refused when set by
  // name.
  engine::Ref<Vehicle> leader;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<Garage> garage;
  std::vector<float> gears;
  Stats stats;
  std::shared_ptr<Stats> sharedStats;
  engine::Value extra;
  // Wired events are bound as fields and can hold listeners set up by data, while the Callback
  // members below are bound as events.
  engine::WiredEvent<> onArrive;
  engine::WiredEvent<int> onScore;
  engine::Callback<float> onSpeed;
  engine::Callback<> onStop;

  // Journal of calls made through reflection or listeners.
  std::vector<std::string> calls;

  // std::to_string prints six decimals, so Boost(2.0f) is recorded as "Boost(2.000000)". The int
  // overload adds the word "int", which keeps the entries of the overloads distinct.
  void Boost(float amount) { calls.push_back("Boost(" + std::to_string(amount) + ")"); }
  void Boost(float amount, int times) { calls.push_back("Boost(" + std::to_string(amount) + "," + std::to_string(times) + ")"); }
  void Boost(int level) { calls.push_back("Boost(int " + std::to_string(level) + ")"); }
  int Add(int a, int b) { return a + b; }
  void Arrive() { calls.push_back("Arrive"); }
  void Score(int points) { calls.push_back("Score(" + std::to_string(points) + ")"); }
  void SetLabel(std::string text) { calls.push_back("SetLabel(" + text + ")"); }
  // Throws without a journal entry, so a failed call shows only through its exception or the
  // logged message.
  void Fail() { throw std::runtime_error("flat tyre"); }
  float Speed() const { return speed; }
  void setSpeed(float v) { speed = v; }
  // Lets a test check the private field without going through reflection.
  int secretValue() const { return secret_; }

  static void Bind(engine::TypeBuilder<Vehicle>& t);

 private:
  int secret_ = 7;
  float tuning_ = 0.25f;  // private but carried by data files
};

// IHonk is the second base, so its part of the object usually lies at a different address from the
// Car, and a pointer to it has to come from a proper cast.
class Car : public Vehicle, public IHonk {
  SKATE_TYPE(Car, Vehicle)
 public:
  float turbo = 2.0f;
  std::string Honk() const override { return "beep"; }
  static void Bind(engine::TypeBuilder<Car>& t);
};

class sample_data_controller : public engine::Behaviour {
  SKATE_TYPE(sample_data_controller, engine::Behaviour)
 public:
  struct Data : engine::Record {
    SKATE_TYPE(Data, engine::Record)
    float speed = 0;
    bool isPause = false;
    static void Bind(engine::TypeBuilder<Data>& t);
  };
  Data _data;
  static void Bind(engine::TypeBuilder<sample_data_controller>& t);
};

}  // namespace rt
