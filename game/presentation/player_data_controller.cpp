/*
 * Applies a racer's data record to its models and its mover. A push is logged and handed to the
 * base class, which stores the record and leads to Init for the models and to the parameterless
 * UpdateStats for the driving values. Both fetch the stored record by type and leave the racer
 * untouched when there is none that fits.
 */
#include "game/presentation/player_data_controller.h"

#include <string>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/foundation/apply/apply_data.h"
#include "game/presentation/child_prefab_replacer.h"

namespace skate {
namespace {

using engine::Log;

constexpr const char* kLogHead = "UpdateStats_______________________";

// The text of an object for the log lines; an absent one gives nothing.
std::string TextOf(const engine::Object* o) { return o ? o->ToString() : std::string(); }
const char* TextOf(bool b) { return b ? "True" : "False"; }

}  // namespace

// Overrides only to add the log line; storing the record and calling the other steps stays with
// the base class.
void player_data_controller::UpdateStats(std::shared_ptr<DataController::Data> newData, bool isInit) {
  LogPush(isInit);
  DataController::UpdateStats(std::move(newData), isInit);
}

void player_data_controller::Init() {
  std::shared_ptr<Data> data = GetData<Data>();
  if (!data) return;
  Log::Info(kLogHead + TextOf(sceneObject().parent()) + "INIT______" + TextOf(data->player_prefab.get()) + "___" +
                TextOf(data->board_prefab.get()),
            this);
  // Both models are swapped before the applier runs, because its values have to land on the new
  // models rather than on those being replaced. Each of the three helpers is optional, and a
  // missing one does not hold up the others.
  if (ChildPrefabReplacer* replacer = charactor_replacer.get()) replacer->ReplaceChild(data->player_prefab.get());
  if (ChildPrefabReplacer* replacer = board_replacer.get()) replacer->ReplaceChild(data->board_prefab.get());
  if (ApplyData* applier = _apply_data.get()) applier->Apply(&applier->sceneObject(), false);
}

void player_data_controller::UpdateStats() {
  std::shared_ptr<Data> data = GetData<Data>();
  if (!data) return;
  Log::Info(kLogHead + TextOf(sceneObject().parent()) + "____" + TextOf(data->player_prefab.get()) + "____" +
                TextOf(data->is_pause) + "____" + TextOf(data->board_prefab.get()),
            this);
  ZIVOMoveWithAccelerationRB* target = mover.get();
  // Leaving here also skips onUpdateComplete, so listeners hear nothing from a racer without a
  // mover.
  if (!target) return;
  // For a record of 80, a computer racer gets a value between 79.2 and 80.8, while the player gets
  // exactly 80. The record itself is not changed, so repeated updates do not pile the factors up.
  target->baseSpeed = isNPC ? data->base_speed * engine::Random::Shared().Range(kNpcSpeedFactorMin, kNpcSpeedFactorMax)
                            : data->base_speed;
  target->acceleration = data->acc;
  target->handle = data->handle;
  target->isPause = data->is_pause;
  // Raised last, so that a listener reading the mover finds speed, acceleration, handling and
  // pause flag all from the same record.
  onUpdateComplete.Raise();
}

void player_data_controller::Data::Bind(engine::TypeBuilder<Data>& t) {
  t.Field("base_speed", &Data::base_speed);
  t.Field("acc", &Data::acc);
  t.Field("handle", &Data::handle);
  t.Field("player_prefab", &Data::player_prefab);
  t.Field("board_prefab", &Data::board_prefab);
  t.Field("is_pause", &Data::is_pause);
}

void player_data_controller::Bind(engine::TypeBuilder<player_data_controller>& t) {
  t.Field("mover", &player_data_controller::mover);
  t.Field("charactor_replacer", &player_data_controller::charactor_replacer);
  t.Field("board_replacer", &player_data_controller::board_replacer);
  t.Field("_apply_data", &player_data_controller::_apply_data);
  t.Event("onUpdateComplete", &player_data_controller::onUpdateComplete);
  // The member is private in the class, yet marked as serialized so that the value set in the
  // scene reaches it.
  t.Field("isNPC", &player_data_controller::isNPC).Private().Serialized();
  t.Field("_default", &player_data_controller::_default);
}

SKATE_REGISTER_TYPE(player_data_controller)
SKATE_REGISTER_TYPE_NAMED(player_data_controller::Data, "player_data_controller::Data")

}  // namespace skate
