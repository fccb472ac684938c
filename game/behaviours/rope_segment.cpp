/*
 * Reflects both positions, because together they hold the point's velocity.
 */
#include "game/behaviours/rope_segment.h"

#include "engine/reflect/type_builder.h"

void RopeSegment::Bind(engine::TypeBuilder<RopeSegment>& t) {
  t.Field("posNow", &RopeSegment::posNow);
  t.Field("posOld", &RopeSegment::posOld);
}

SKATE_REGISTER_TYPE(RopeSegment)
