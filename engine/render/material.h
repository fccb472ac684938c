#pragma once
// A material: a shader and the values of its named properties (floats, colours, vectors, textures),
// plus the shader keywords switched on. The values are kept as small lists of named entries, which
// is also how data files write them.
//
// Materials are shared assets. A renderer hands out its own copy on request (Renderer::material()),
// so that one object's changes do not reach every object drawn with the same asset.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

class World;

struct MaterialFloat : Record {
  SKATE_TYPE(MaterialFloat, Record)
  std::string name;
  float value = 0;
  static void Bind(TypeBuilder<MaterialFloat>& t);
};

struct MaterialColor : Record {
  SKATE_TYPE(MaterialColor, Record)
  std::string name;
  Color value;
  static void Bind(TypeBuilder<MaterialColor>& t);
};

struct MaterialVector : Record {
  SKATE_TYPE(MaterialVector, Record)
  std::string name;
  Vec4 value{0.0f};
  static void Bind(TypeBuilder<MaterialVector>& t);
};

struct MaterialTexture : Record {
  SKATE_TYPE(MaterialTexture, Record)
  std::string name;
  Ref<Texture> value;
  static void Bind(TypeBuilder<MaterialTexture>& t);
};

class Material : public DataAsset {
  SKATE_TYPE(Material, DataAsset)

 public:
  static constexpr const char* kColorProperty = "_Color";
  static constexpr const char* kMainTextureProperty = "_MainTex";

  Ref<Shader> shader;
  std::vector<MaterialFloat> floats;
  std::vector<MaterialColor> colors;
  std::vector<MaterialVector> vectors;
  std::vector<MaterialTexture> textures;
  std::vector<std::string> shaderKeywords;  // the keywords switched on

  // A material made in code, kept by the world's asset store.
  static Material& Create(World& world, std::string name, Shader* shader = nullptr);

  // Set on this material or declared by its shader.
  bool HasProperty(std::string_view name) const;
  bool HasProperty(int id) const { return HasProperty(Shader::PropertyName(id)); }

  // Reads of a property never set give 0, black with alpha 0, the zero vector or no texture.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, const Vec4& value);
  Vec4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, Texture* value);
  Texture* GetTexture(std::string_view name) const;

  void SetFloat(int id, float value) { SetFloat(Shader::PropertyName(id), value); }
  float GetFloat(int id) const { return GetFloat(Shader::PropertyName(id)); }
  void SetColor(int id, const Color& value) { SetColor(Shader::PropertyName(id), value); }
  Color GetColor(int id) const { return GetColor(Shader::PropertyName(id)); }
  void SetVector(int id, const Vec4& value) { SetVector(Shader::PropertyName(id), value); }
  Vec4 GetVector(int id) const { return GetVector(Shader::PropertyName(id)); }
  void SetTexture(int id, Texture* value) { SetTexture(Shader::PropertyName(id), value); }
  Texture* GetTexture(int id) const { return GetTexture(Shader::PropertyName(id)); }

  Color color() const { return GetColor(kColorProperty); }
  void setColor(const Color& c) { SetColor(kColorProperty, c); }
  Texture* mainTexture() const { return GetTexture(kMainTextureProperty); }
  void setMainTexture(Texture* t) { SetTexture(kMainTextureProperty, t); }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;

  // Takes the shader, every property value and the keywords of another material.
  void CopyPropertiesFromMaterial(const Material& other);

  static void Bind(TypeBuilder<Material>& t);

 private:
  // Empty property names are refused: they cannot be written back or found again.
  static bool Valid(std::string_view name) { return !name.empty(); }
};

}  // namespace engine
