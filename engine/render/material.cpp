/*
 * Stores and looks up a material's property values by name, in one list for each kind of value.
 * Setters refuse an empty name, then overwrite the entry or append one; getters scan the same list
 * and fall back to a zero value. The shader is asked only whether it declares a name, not for a
 * value. Keywords are a separate list of strings.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

// A linear scan in which the first entry wins if a name occurs twice. The pointer leads into the
// vector, so it must not be kept past a change to the list.
template <class Entry>
Entry* FindEntry(std::vector<Entry>& list, std::string_view name) {
  for (Entry& e : list)
    if (e.name == name) return &e;
  return nullptr;
}
template <class Entry>
const Entry* FindEntry(const std::vector<Entry>& list, std::string_view name) {
  for (const Entry& e : list)
    if (e.name == name) return &e;
  return nullptr;
}
// Overwriting in place keeps a name from being added twice to the same list. Lists of different
// kinds are independent: one name may hold both a float and a colour.
template <class Entry, class V>
void SetEntry(std::vector<Entry>& list, std::string_view name, const V& value) {
  if (Entry* e = FindEntry(list, name)) {
    e->value = value;
    return;
  }
  Entry e;
  e.name = std::string(name);
  e.value = value;
  list.push_back(std::move(e));
}

}  // namespace

Material& Material::Create(World& world, std::string name, Shader* shader) {
  auto m = std::make_unique<Material>();
  m->setName(std::move(name));
  m->shader = shader;
  // Ownership moves to the asset store, so the caller gets a reference and must not delete the
  // material.
  return static_cast<Material&>(*world.assets().Keep(std::move(m)));
}

bool Material::HasProperty(std::string_view name) const {
  if (FindEntry(floats, name) || FindEntry(colors, name) || FindEntry(vectors, name) || FindEntry(textures, name))
    return true;
  // A declared name counts even when nothing was set here, so this can be true while the getters
  // still return their zero value.
  return shader && shader->Declares(name);
}

void Material::SetFloat(std::string_view name, float value) {
  if (Valid(name)) SetEntry(floats, name, value);
}
float Material::GetFloat(std::string_view name) const {
  const MaterialFloat* e = FindEntry(floats, name);
  return e ? e->value : 0.0f;
}
void Material::SetColor(std::string_view name, const Color& value) {
  if (Valid(name)) SetEntry(colors, name, value);
}
Color Material::GetColor(std::string_view name) const {
  const MaterialColor* e = FindEntry(colors, name);
  return e ? e->value : Color::Clear();
}
void Material::SetVector(std::string_view name, const Vec4& value) {
  if (Valid(name)) SetEntry(vectors, name, value);
}
Vec4 Material::GetVector(std::string_view name) const {
  const MaterialVector* e = FindEntry(vectors, name);
  return e ? e->value : Vec4(0.0f);
}
void Material::SetTexture(std::string_view name, Texture* value) {
  // Setting nullptr keeps an entry with an empty reference rather than removing it, so HasProperty
  // still finds the name.
  if (Valid(name)) SetEntry(textures, name, Ref<Texture>(value));
}
Texture* Material::GetTexture(std::string_view name) const {
  const MaterialTexture* e = FindEntry(textures, name);
  return e ? e->value.get() : nullptr;
}

void Material::EnableKeyword(std::string_view keyword) {
  // The check for an existing entry makes repeated calls harmless.
  if (!keyword.empty() && !IsKeywordEnabled(keyword)) shaderKeywords.emplace_back(keyword);
}
void Material::DisableKeyword(std::string_view keyword) {
  // Removes every match, so a keyword that a data file listed twice is off after one call.
  std::erase_if(shaderKeywords, [&](const std::string& k) { return k == keyword; });
}
bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(shaderKeywords.begin(), shaderKeywords.end(), keyword) != shaderKeywords.end();
}

// Replaces the lists whole: properties that only this material had are lost. The name of the
// material is left alone.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  if (&other == this) return;
  shader = other.shader;
  floats = other.floats;
  colors = other.colors;
  vectors = other.vectors;
  textures = other.textures;
  shaderKeywords = other.shaderKeywords;
}

void MaterialFloat::Bind(TypeBuilder<MaterialFloat>& t) {
  t.Field("name", &MaterialFloat::name);
  t.Field("value", &MaterialFloat::value);
}
void MaterialColor::Bind(TypeBuilder<MaterialColor>& t) {
  t.Field("name", &MaterialColor::name);
  t.Field("value", &MaterialColor::value);
}
void MaterialVector::Bind(TypeBuilder<MaterialVector>& t) {
  t.Field("name", &MaterialVector::name);
  t.Field("value", &MaterialVector::value);
}
void MaterialTexture::Bind(TypeBuilder<MaterialTexture>& t) {
  t.Field("name", &MaterialTexture::name);
  t.Field("value", &MaterialTexture::value);
}

void Material::Bind(TypeBuilder<Material>& t) {
  // The lists are bound directly, so values loaded through these fields do not pass the setters'
  // checks.
  t.Field("shader", &Material::shader);
  t.Field("floats", &Material::floats);
  t.Field("colors", &Material::colors);
  t.Field("vectors", &Material::vectors);
  t.Field("textures", &Material::textures);
  t.Field("shaderKeywords", &Material::shaderKeywords);
}

SKATE_REGISTER_TYPE(MaterialFloat)
SKATE_REGISTER_TYPE(MaterialColor)
SKATE_REGISTER_TYPE(MaterialVector)
SKATE_REGISTER_TYPE(MaterialTexture)
SKATE_REGISTER_TYPE(Material)

}  // namespace engine
