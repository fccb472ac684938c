/*
 * Describes the shared test types to the type registry: each Bind lists members under the names
 * that tests look them up by, and a registration macro follows it. A Bind names its own type's
 * members only; inherited ones are found through the base given in the class declaration. The
 * order of the calls matters, because the registry tests expect fields and overloads in exactly
 * this order.
 */
#include "tests/engine/reflect/reflect_test_types.h"

namespace rt {

// The enumerators repeat the list in the header and have to stay in step with it; these names are
// the text that values are written as and parsed from.
SKATE_DEFINE_ENUM(Mood, Calm, Happy, Angry)

void Stats::Bind(engine::TypeBuilder<Stats>& t) {
  t.Field("level", &Stats::level);
  t.Field("power", &Stats::power);
  t.Field("scores", &Stats::scores);
}
SKATE_REGISTER_TYPE(Stats)

void BonusStats::Bind(engine::TypeBuilder<BonusStats>& t) { t.Field("bonus", &BonusStats::bonus); }
SKATE_REGISTER_TYPE(BonusStats)

SKATE_REGISTER_INTERFACE(IHonk)

void Garage::Bind(engine::TypeBuilder<Garage>& t) {
  t.Field("capacity", &Garage::capacity);
  t.Field("city", &Garage::city);
  t.Field("model", &Garage::model);
}
SKATE_REGISTER_TYPE(Garage)

void Vehicle::Bind(engine::TypeBuilder<Vehicle>& t) {
  t.Field("speed", &Vehicle::speed).Tooltip("cruising speed");
  t.Field("wheels", &Vehicle::wheels);
  t.Field("label", &Vehicle::label);
  t.Field("offset", &Vehicle::offset);
  t.Field("mood", &Vehicle::mood);
  t.Field("buddy", &Vehicle::buddy);
  t.Field("leader", &Vehicle::leader);
  t.Field("anchor", &Vehicle::anchor);
  t.Field("garage", &Vehicle::garage);
  t.Field("gears", &Vehicle::gears);
  t.Field("stats", &Vehicle::stats);
  t.Field("sharedStats", &Vehicle::sharedStats);
  t.Field("extra", &Vehicle::extra);
  t.Field("onArrive", &Vehicle::onArrive);
  t.Field("onScore", &Vehicle::onScore);
  // Private() alone leaves the field out of serialization, while tuning below adds Serialized() to
  // opt back in. Both are registered without the trailing underscore of the member.
  t.Field("secret", &Vehicle::secret_).Private();
  t.Field("tuning", &Vehicle::tuning_).Private().Serialized();
  t.Property("Speed", &Vehicle::Speed, &Vehicle::setSpeed);
  // Overload selects one Boost by its parameter types, since the bare name is ambiguous. The float
  // form is bound first, so a plain FindMethod("Boost") returns it.
  t.Method("Boost", engine::Overload<float>(&Vehicle::Boost), {"amount"});
  t.Method("Boost", engine::Overload<float, int>(&Vehicle::Boost), {"amount", "times"}).Defaults({3});
  t.Method("Boost", engine::Overload<int>(&Vehicle::Boost), {"level"});
  // Defaults fill parameters from the end: the single 10 belongs to b, and a stays without a
  // default.
  t.Method("Add", &Vehicle::Add, {"a", "b"}).Defaults({10});
  t.Method("Arrive", &Vehicle::Arrive);
  t.Method("Score", &Vehicle::Score, {"points"});
  t.Method("SetLabel", &Vehicle::SetLabel, {"text"});
  t.Method("Fail", &Vehicle::Fail);
  t.Event("onSpeed", &Vehicle::onSpeed);
  t.Event("onStop", &Vehicle::onStop);
}
SKATE_REGISTER_TYPE(Vehicle)

void Car::Bind(engine::TypeBuilder<Car>& t) {
  // SKATE_TYPE names only Vehicle as the base, so the interface has to be declared here for IsA
  // and CastTo to know it.
  t.Implements<IHonk>();
  t.Field("turbo", &Car::turbo);
  t.Method("Honk", &Car::Honk);
}
SKATE_REGISTER_TYPE(Car)

void sample_data_controller::Data::Bind(engine::TypeBuilder<Data>& t) {
  t.Field("speed", &Data::speed);
  t.Field("isPause", &Data::isPause);
}
// The registered name keeps the enclosing class but not the namespace: lookups use
// "sample_data_controller::Data".
SKATE_REGISTER_TYPE(sample_data_controller::Data)

void sample_data_controller::Bind(engine::TypeBuilder<sample_data_controller>& t) {
  t.Field("_data", &sample_data_controller::_data);
}
SKATE_REGISTER_TYPE(sample_data_controller)

}  // namespace rt
