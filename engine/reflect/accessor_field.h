#pragma once
// A registered field reached through a getter and a setter instead of a member pointer, for classes
// whose stored form differs from the form the data files carry (uint32 indices carried as ints) or
// whose setter must keep caches in step (a spline's length tables):
//
//   AccessorField<std::vector<BezierKnot>>(t, "knots", &Spline::knots, &Spline::SetKnots);
//
// The field has no `address`: users that need one (typed fast paths) must fall back to get / set.

#include <string>
#include <type_traits>

#include "engine/reflect/type_builder.h"

namespace engine {

template <class V, class T, class G, class S>
FieldInfo& AccessorField(TypeBuilder<T>& t, std::string name, G getter, S setter) {
  FieldInfo f;
  f.name = std::move(name);
  f.type = TypeOf<V>();
  f.get = [getter](const Reflected* r) { return Box<V>((static_cast<const T*>(r)->*getter)()); };
  f.set = [setter](Reflected* r, const Value& v) { (static_cast<T*>(r)->*setter)(Unbox<V>(v)); };
  return t.info().addField(std::move(f));
}

}  // namespace engine
