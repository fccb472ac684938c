/*
 * Binds the texture size for reflection and builds textures in code, handing them to the world's
 * asset store.
 */
#include "engine/render/texture.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {

void Texture::Bind(TypeBuilder<Texture>& t) {
  t.Field("width", &Texture::width);
  t.Field("height", &Texture::height);
}

Texture2D& Texture2D::Create(World& world, std::string name, int width, int height) {
  auto tex = std::make_unique<Texture2D>();
  tex->setName(std::move(name));
  tex->width = width;
  tex->height = height;
  // Ownership moves to the store, so the returned reference comes from Keep and not from tex.
  return static_cast<Texture2D&>(*world.assets().Keep(std::move(tex)));
}

SKATE_REGISTER_TYPE(Texture)
SKATE_REGISTER_TYPE(Texture2D)

}  // namespace engine
