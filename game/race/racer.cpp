#include "game/race/racer.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void Racer::Bind(engine::TypeBuilder<Racer>& b) {
  b.Field("t", &Racer::t).Private();
  b.Field("name", &Racer::name).Private();
  b.Field("rank", &Racer::rank).Private();
  b.Method("GetProgress", &Racer::GetProgress);
  b.Method("GetRank", &Racer::GetRank);
  b.Method("GetName", &Racer::GetName);
  b.Method("updateT", &Racer::updateT, {"_t"});
}

SKATE_REGISTER_TYPE(Racer)

}  // namespace skate
