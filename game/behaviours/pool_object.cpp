/*
 * Exposes the pool member to reflection: the private layer is serialized, while the Layer property
 * goes through the accessors.
 */
#include "game/behaviours/pool_object.h"

#include "engine/reflect/type_builder.h"

void PoolObject::Bind(engine::TypeBuilder<PoolObject>& t) {
  t.Implements<IPoolInit>();
  t.Field("layer", &PoolObject::layer).Private().Serialized();
  t.Property("Layer", &PoolObject::Layer, &PoolObject::SetLayer);
  t.Method("Init", &PoolObject::Init, {"args"});
}

SKATE_REGISTER_TYPE(PoolObject)
