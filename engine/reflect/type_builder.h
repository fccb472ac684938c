/*
 * Turns pointers to members into type-erased functions stored in a TypeInfo, so that code holding
 * only a Reflected* and boxed Values can read fields, call methods and subscribe to callbacks.
 * DefineType registers a class, sets its base, factory and cloner, then hands a TypeBuilder to the
 * class's Bind, which appends the member descriptions. Accessors made from member pointers reach
 * the class by an unchecked static_cast, so they must be given an instance of it. The references
 * returned during Bind point into the type's vectors and hold only until the next member of the
 * same kind is added.
 */
#pragma once
// Registration of a class's members, called from the class's static Bind function:
//
//   void Mover::Bind(engine::TypeBuilder<Mover>& t) {
//     t.Field("baseSpeed", &Mover::baseSpeed).Tooltip("cruising speed");
//     t.Field("speed", &Mover::speed).Private();
//     t.Method("Move", engine::Overload<engine::Vec2>(&Mover::Move), {"input"});
//     t.Event("onMoveSpeed", &Mover::onMoveSpeed);
//   }
//
// Members keep the order in which Bind registers them (declaration order).

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/callback.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value_traits.h"
#include "engine/reflect/wired_event.h"

namespace engine {

// Picks one overload of a member function by its parameter types: Overload<Vec2>(&Mover::Move).
template <class... A>
struct OverloadT {
  // A... is fixed by the caller, so only R and C are deduced, and just the overload with exactly
  // those parameter types fits.
  template <class R, class C>
  constexpr auto operator()(R (C::*p)(A...)) const noexcept { return p; }
  // Const member functions have a pointer type of their own and need a second operator.
  template <class R, class C>
  constexpr auto operator()(R (C::*p)(A...) const) const noexcept { return p; }
};
template <class... A>
inline constexpr OverloadT<A...> Overload{};

namespace detail {

// Goes down to the registered class T first and then up to C, the class or base that declares the
// member. Nothing checks the downward step at run time: r must really point to a T.
template <class T, class C>
C* Self(Reflected* r) {
  return static_cast<C*>(static_cast<T*>(r));
}
template <class T, class C>
const C* Self(const Reflected* r) {
  return static_cast<const C*>(static_cast<const T*>(r));
}

// Pairs each parameter type with args[I] through the index sequence. Types are decayed first, so a
// const std::string& parameter is unboxed as a std::string that lives until the call returns. The
// span is indexed without a bounds check, so CheckArgCount has to run before this.
template <class Obj, class F, class R, class... A, size_t... I>
Value InvokeWith(Obj* obj, F fn, std::span<const Value> args, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    (obj->*fn)(Unbox<std::decay_t<A>>(args[I])...);
    // A void call has nothing to box, so the caller gets an empty Value.
    return Value();
  } else {
    return Box<std::decay_t<R>>((obj->*fn)(Unbox<std::decay_t<A>>(args[I])...));
  }
}

// The count must match exactly. Declared defaults are not filled in here: a caller that wants them
// has to take them from ParamInfo::defaultValue and pass them itself.
inline void CheckArgCount(std::span<const Value> args, size_t expected) {
  if (args.size() != expected) throw ReflectError("Parameter count mismatch.");
}

}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : t_(info) {}
  TypeInfo& info() { return t_; }

  // Refinements chained onto Field. Their order matters: Private, Protected and ReadOnly clear
  // `serialized`, so Private().Serialized() leaves it true while Serialized().Private() leaves it
  // false.
  class FieldRef {
   public:
    explicit FieldRef(FieldInfo& f) : f_(f) {}
    FieldRef& Private() { f_.access = Access::Private; f_.serialized = false; return *this; }
    FieldRef& Protected() { f_.access = Access::Protected; f_.serialized = false; return *this; }
    FieldRef& Serialized(bool on = true) { f_.serialized = on; return *this; }
    FieldRef& NotSerialized() { f_.serialized = false; return *this; }
    // Sets both the flag and the "Save" attribute, so the mark is found by either route.
    // `serialized` is left alone.
    FieldRef& Saved() { f_.saved = true; f_.attributes.push_back({"Save", Value()}); return *this; }
    // Changes the description only; the `set` function that Field installed stays in place.
    FieldRef& ReadOnly() { f_.readOnly = true; f_.serialized = false; return *this; }
    FieldRef& Tooltip(std::string text) { f_.attributes.push_back({"Tooltip", Value(std::move(text))}); return *this; }
    FieldRef& Header(std::string text) { f_.attributes.push_back({"Header", Value(std::move(text))}); return *this; }
    // The limits travel as one Vec2, the lower in the first component: Range(0, 5) stores (0, 5).
    FieldRef& Range(float lo, float hi) { f_.attributes.push_back({"Range", Value(Vec2(lo, hi))}); return *this; }
    FieldRef& Attr(std::string name, Value v = Value()) { f_.attributes.push_back({std::move(name), std::move(v)}); return *this; }

   private:
    FieldInfo& f_;
  };

  class MethodRef {
   public:
    explicit MethodRef(MethodInfo& m) : m_(m) {}
    MethodRef& Private() { m_.access = Access::Private; return *this; }
    MethodRef& Protected() { m_.access = Access::Protected; return *this; }
    // Declared defaults of the last parameters, in order.
    // Surplus leading values (more defaults than parameters) are ignored.
    MethodRef& Defaults(std::initializer_list<Value> values) {
      // Aligns the values with the end of the parameter list. Two values for three parameters give
      // skip 0 and i 1, filling parameters 1 and 2. Three values for one parameter give skip 2 and
      // i 0, so only the third value is used.
      size_t skip = values.size() > m_.params.size() ? values.size() - m_.params.size() : 0;
      size_t i = m_.params.size() - (values.size() - skip);
      for (const Value& v : values) {
        if (skip > 0) {
          --skip;
          continue;
        }
        m_.params[i++].defaultValue = v;
      }
      return *this;
    }

   private:
    MethodInfo& m_;
  };

  // C is deduced from the member pointer and may be a base of T, because a pointer to an inherited
  // member has the type of the class that declares it.
  template <class M, class C>
  FieldRef Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or one of its bases");
    FieldInfo f;
    f.name = std::move(name);
    f.type = TypeOf<M>();
    // A constant has no writable address: users of `address` fall back to get.
    if constexpr (!std::is_const_v<M>)
      f.address = [member](Reflected* r) -> void* { return &(detail::Self<T, C>(r)->*member); };
    // Tested first, since a wired event is not boxed as itself: its accessors exchange the list of
    // persistent listeners instead.
    if constexpr (std::is_base_of_v<WiredEventBase, M>) {
      SetWiredEventAccess(f, [member](Reflected* r) -> WiredEventBase& { return detail::Self<T, C>(r)->*member; });
    } else if constexpr (std::is_const_v<M>) {
      f.readOnly = true;
      f.serialized = false;
      f.get = [member](const Reflected* r) { return Box(detail::Self<T, C>(r)->*member); };
      // The name is copied into the lambda because f is moved into the type below. Writing fails
      // with an error that names the field.
      f.set = [n = f.name](Reflected*, const Value&) { throw ReflectError("Field " + n + " is a constant"); };
    } else {
      f.get = [member](const Reflected* r) { return Box(detail::Self<T, C>(r)->*member); };
      // If Unbox throws on a value of the wrong type, the assignment never happens and the field
      // keeps its old value.
      f.set = [member](Reflected* r, const Value& v) { detail::Self<T, C>(r)->*member = Unbox<M>(v); };
    }
    return FieldRef(t_.addField(std::move(f)));
  }

  // Wraps the member function so that it can be called with boxed arguments. A pointer to a
  // virtual method still dispatches on the instance, so an override in a derived class is the one
  // that runs. Parameters without a name in paramNames get a generated one from MakeMethod.
  template <class R, class C, class... A>
  MethodRef Method(std::string name, R (C::*fn)(A...), std::vector<std::string> paramNames = {}) {
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m = MakeMethod<R, A...>(std::move(name), paramNames);
    m.invoke = [fn](Reflected* r, std::span<const Value> args) -> Value {
      detail::CheckArgCount(args, sizeof...(A));
      return detail::InvokeWith<C, decltype(fn), R, A...>(detail::Self<T, C>(r), fn, args,
                                                          std::index_sequence_for<A...>{});
    };
    return MethodRef(t_.addMethod(std::move(m)));
  }

  // The same for const methods, which the overload above cannot accept; the call goes through a
  // pointer to const C.
  template <class R, class C, class... A>
  MethodRef Method(std::string name, R (C::*fn)(A...) const, std::vector<std::string> paramNames = {}) {
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m = MakeMethod<R, A...>(std::move(name), paramNames);
    m.invoke = [fn](Reflected* r, std::span<const Value> args) -> Value {
      detail::CheckArgCount(args, sizeof...(A));
      return detail::InvokeWith<const C, decltype(fn), R, A...>(detail::Self<T, C>(r), fn, args,
                                                                std::index_sequence_for<A...>{});
    };
    return MethodRef(t_.addMethod(std::move(m)));
  }

  // A method carried out by a function object called with the instance and the arguments, for
  // members made from a table rather than written one by one: Function<void, float>("SetSpeed",
  // [i](Wrapper& w, float v) { w.Write(i, v); }, {"value"}).
  template <class R, class... A, class F>
  MethodRef Function(std::string name, F fn, std::vector<std::string> paramNames = {}) {
    MethodInfo m = MakeMethod<R, A...>(std::move(name), paramNames);
    // fn is stored inside the lambda and is const there, so its call operator must be const. A
    // mutable lambda would not compile.
    m.invoke = [fn](Reflected* r, std::span<const Value> args) -> Value {
      detail::CheckArgCount(args, sizeof...(A));
      return CallFunction<R, A...>(fn, *detail::Self<T, T>(r), args, std::index_sequence_for<A...>{});
    };
    return MethodRef(t_.addMethod(std::move(m)));
  }

  // Read-only form: `set` stays empty, which is how users of PropertyInfo tell that it cannot be
  // written. A getter that returns a reference is described and boxed by its plain value type.
  template <class R, class C>
  PropertyInfo& Property(std::string name, R (C::*getter)() const) {
    PropertyInfo p;
    p.name = std::move(name);
    p.type = TypeOf<std::decay_t<R>>();
    p.get = [getter](const Reflected* r) { return Box<std::decay_t<R>>((detail::Self<T, C>(r)->*getter)()); };
    return t_.addProperty(std::move(p));
  }

  template <class R, class C, class S>
  PropertyInfo& Property(std::string name, R (C::*getter)() const, void (C::*setter)(S)) {
    // Registers the getter first and then completes the stored entry in place. The property's type
    // comes from the getter, while the setter unboxes to its own parameter type.
    PropertyInfo& p = Property(std::move(name), getter);
    p.set = [setter](Reflected* r, const Value& v) { (detail::Self<T, C>(r)->*setter)(Unbox<std::decay_t<S>>(v)); };
    return p;
  }

  template <class C, class... A>
  EventInfo& Event(std::string name, Callback<A...> C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    return EventAt<A...>(std::move(name),
                         [member](Reflected* r) -> Callback<A...>& { return detail::Self<T, C>(r)->*member; });
  }

  // A callback kept elsewhere than in a member of the class (a slot of a list sized from a table):
  // `slot` returns the instance's callback.
  template <class... A, class Slot>
  EventInfo& EventAt(std::string name, Slot slot) {
    EventInfo e;
    e.name = std::move(name);
    e.params = {TypeOf<std::decay_t<A>>()...};
    // The subscribed delegate holds its own copy of the handler and carries the handler's key,
    // which is what lets `remove` find it later.
    e.add = [slot](Reflected* r, const DynamicHandler& handler) {
      slot(r).Subscribe(Delegate<void(A...)>::WithKey(
          [handler](A... a) {
            // A handler whose target is gone is skipped when the callback fires; its subscription
            // is not removed here.
            if (!handler.isAlive()) return;
            // The boxed arguments live in this array only during the call, so a handler must copy
            // what it wants to keep. A callback without arguments passes an empty span.
            std::array<Value, sizeof...(A)> boxed{Box<std::decay_t<A>>(a)...};
            handler(std::span<const Value>(boxed.data(), boxed.size()));
          },
          handler.key()));
    };
    e.remove = [slot](Reflected* r, const DynamicHandler& handler) {
      // The empty function is never meant to run: only the key counts when looking for the
      // subscription to drop.
      slot(r).Unsubscribe(Delegate<void(A...)>::WithKey([](A...) {}, handler.key()));
    };
    // slot takes a mutable pointer, hence the const_cast; the callback is only queried.
    e.hasSubscribers = [slot](const Reflected* r) { return slot(const_cast<Reflected*>(r)).HasSubscribers(); };
    return t_.addEvent(std::move(e));
  }

  // An editor-wired event field kept elsewhere than in a member of the class (see EventAt).
  template <class... A, class Slot>
  FieldRef WiredEventFieldAt(std::string name, Slot slot) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = TypeOf<WiredEvent<A...>>();
    // The slot must return a reference to the stored event and not to a temporary, as its address
    // is handed out here and in `wiredEvent`.
    f.address = [slot](Reflected* r) -> void* { return &slot(r); };
    SetWiredEventAccess(f, [slot](Reflected* r) -> WiredEventBase& { return slot(r); });
    return FieldRef(t_.addField(std::move(f)));
  }

  template <class I>
  TypeBuilder& Implements() {
    static_assert(std::is_base_of_v<I, T>);
    // Records the relation for IsA queries. The cast itself is done by the caster that
    // DefineInterface installs on the interface's type.
    t_.addInterface(TypeOf<I>());
    return *this;
  }

  // For a record with a factory, this makes TypeInfo::DefaultValue return a fresh instance instead
  // of an empty Value.
  TypeBuilder& ValueType() { t_.setValueType(true); return *this; }
  TypeBuilder& Attr(std::string name, Value v = Value()) { t_.addAttribute({std::move(name), std::move(v)}); return *this; }

 private:
  // An editor-wired event is carried as its list of persistent listeners.
  template <class Slot>
  static void SetWiredEventAccess(FieldInfo& f, Slot slot) {
    // Boxes a copy of the list, so changing the returned Value does not touch the event.
    f.get = [slot](const Reflected* r) { return Box(slot(const_cast<Reflected*>(r)).persistent()); };
    // Replaces the whole list of persistent listeners; nothing is merged with the old one.
    f.set = [slot](Reflected* r, const Value& v) { slot(r).persistent() = Unbox<std::vector<PersistentListener>>(v); };
    f.wiredEvent = [slot](Reflected* r) -> WiredEventBase* { return &slot(r); };
  }

  // Counterpart of InvokeWith for function objects, which receive the instance as their first
  // argument. It relies on the same count check beforehand.
  template <class R, class... A, class F, size_t... I>
  static Value CallFunction(const F& fn, T& self, std::span<const Value> args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      fn(self, Unbox<std::decay_t<A>>(args[I])...);
      return Value();
    } else {
      return Box<std::decay_t<R>>(fn(self, Unbox<std::decay_t<A>>(args[I])...));
    }
  }

  // Fills in everything but `invoke`, which the caller adds, and `owner`, which addMethod sets.
  template <class R, class... A>
  static MethodInfo MakeMethod(std::string name, const std::vector<std::string>& paramNames) {
    MethodInfo m;
    m.name = std::move(name);
    m.returnType = TypeOf<std::decay_t<R>>();
    std::vector<const TypeInfo*> ts{TypeOf<std::decay_t<A>>()...};
    for (size_t i = 0; i < ts.size(); ++i) {
      ParamInfo p;
      p.type = ts[i];
      // Names may run short: {"input"} for two parameters gives "input" and "arg1". Surplus names
      // are ignored.
      p.name = i < paramNames.size() ? paramNames[i] : "arg" + std::to_string(i);
      m.params.push_back(std::move(p));
    }
    return m;
  }

  TypeInfo& t_;
};

namespace detail {

// Registers T and fills its description. T must name its base class as Super. The factory and
// cloner are set before Bind runs, and OnTypeDefined comes last so that it sees the finished type.
template <class T>
void DefineType(const char* name, TypeInfo*& slot) {
  constexpr TypeKind kind = std::is_base_of_v<Object, T> ? TypeKind::Object : TypeKind::Record;
  TypeInfo& t = TypeRegistry::Get().Add(name, kind, typeid(T));
  slot = &t;  // visible before Bind, so that members of the class's own type resolve
  t.setBase(TypeOf<typename T::Super>());
  t.setAbstract(std::is_abstract_v<T>);
  // Abstract classes and those without a default constructor get no factory, so Create returns
  // nullptr for them.
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    t.setFactory([] { return std::unique_ptr<Reflected>(std::make_unique<T>()); });
  }
  // The cloner copies as exactly T. It must be called through the record's own type, since going
  // through a base's type would copy only the base part.
  if constexpr (std::is_base_of_v<Record, T> && !std::is_abstract_v<T> && std::is_copy_constructible_v<T>) {
    t.setRecordCloner([](const Record& r) -> std::shared_ptr<Record> {
      return std::make_shared<T>(static_cast<const T&>(r));
    });
  }
  // Bind is optional. One inherited from a base takes a TypeBuilder of that base, so it does not
  // match here and the base's members are not registered a second time.
  if constexpr (requires(TypeBuilder<T>& b) { T::Bind(b); }) {
    TypeBuilder<T> builder(t);
    T::Bind(builder);
  }
  // A base class may record what it needs to know of each registered class derived from it.
  if constexpr (requires { T::template OnTypeDefined<T>(); }) T::template OnTypeDefined<T>();
}

template <class I>
void DefineInterface(const char* name, TypeInfo*& slot) {
  TypeInfo& t = TypeRegistry::Get().Add(name, TypeKind::Interface, typeid(I));
  slot = &t;
  t.setAbstract(true);
  // An interface need not derive from Reflected, so only dynamic_cast can cross over to it; it
  // gives nullptr when the instance does not implement I. The void* must be cast back to exactly
  // I*.
  t.setCaster([](Reflected* r) -> void* { return dynamic_cast<I*>(r); });
}

const TypeInfo* DefineEnum(const char* name, const std::type_info& cpp, std::initializer_list<EnumMember> members);

}  // namespace detail
}  // namespace engine
