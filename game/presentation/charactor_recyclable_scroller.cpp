#include "game/presentation/charactor_recyclable_scroller.h"

#include "engine/reflect/type_builder.h"

namespace skate {

void CharactorRecyclableScroller::Data::Bind(engine::TypeBuilder<Data>& t) {
  t.Field("current", &Data::current);
  t.Field("charactors", &Data::charactors);
}

SKATE_REGISTER_TYPE(CharactorRecyclableScroller)
SKATE_REGISTER_TYPE_NAMED(CharactorRecyclableScroller::Data, "CharactorRecyclableScroller::Data")

}  // namespace skate
