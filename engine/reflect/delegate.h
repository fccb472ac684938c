#pragma once
// Callbacks with identity. A Delegate made from an object and a member function is equal to every
// other Delegate made from the same object and member function, so a subscriber can unsubscribe with
// a freshly made one. A Delegate bound to an engine object never calls into a destroyed object: it
// reports itself dead instead.

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <span>
#include <stdexcept>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

class Value;

// What makes two callbacks equal: the receiving object and the method (or a unique id for lambdas).
struct DelegateKey {
  const void* target = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method{};

  friend bool operator==(const DelegateKey&, const DelegateKey&) = default;

  template <class M>
  static DelegateKey Of(const void* target, M memberFunction) {
    static_assert(sizeof(M) <= sizeof(DelegateKey::method), "member function pointer too large");
    DelegateKey k;
    k.target = target;
    std::memcpy(k.method.data(), &memberFunction, sizeof(M));
    return k;
  }
  // A key that equals no other key (for lambdas without a natural identity).
  static DelegateKey Unique();
  // A key naming a target and a small tag (for handlers that the binder builds per binding).
  static DelegateKey Tagged(const void* target, uintptr_t tag);
};

// Thrown when a delegate bound to a destroyed engine object is called.
class DeadTargetError : public std::runtime_error {
 public:
  DeadTargetError() : std::runtime_error("The callback's target object has been destroyed") {}
};

template <class Sig>
class Delegate;

template <class... A>
class Delegate<void(A...)> {
 public:
  using Function = std::function<void(A...)>;

  Delegate() = default;

  // A callable with a unique identity (only a copy of this delegate equals it).
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, A...> &&
                                              !std::is_same_v<std::decay_t<F>, Delegate>>>
  Delegate(F f) : fn_(std::move(f)), key_(DelegateKey::Unique()) {}

  // A callable with an explicit identity; `guard`, when given, makes it dead once that object goes.
  static Delegate WithKey(Function f, DelegateKey key, const Object* guard = nullptr) {
    Delegate d;
    d.fn_ = std::move(f);
    d.key_ = key;
    if (guard) {
      d.guard_ = guard->handle();
      d.guarded_ = true;
    }
    return d;
  }

  // obj->method(args...). When C is an engine object the delegate is guarded by it.
  template <class C, class M>
  static Delegate Bind(C* obj, M method) {
    Delegate d;
    d.fn_ = [obj, method](A... args) { (obj->*method)(std::forward<A>(args)...); };
    d.key_ = DelegateKey::Of(static_cast<const void*>(obj), method);
    if constexpr (std::is_base_of_v<Object, C>) {
      d.guard_ = static_cast<const Object*>(obj)->handle();
      d.guarded_ = true;
    }
    return d;
  }

  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool isAlive() const { return fn_ && (!guarded_ || guard_.Get() != nullptr); }
  const DelegateKey& key() const { return key_; }

  // Calls the function; throws DeadTargetError when its guarding object is gone.
  void operator()(A... args) const {
    if (guarded_ && guard_.Get() == nullptr) throw DeadTargetError();
    fn_(std::forward<A>(args)...);
  }

  friend bool operator==(const Delegate& a, const Delegate& b) { return a.key_ == b.key_; }

 private:
  Function fn_;
  DelegateKey key_;
  ObjectHandle guard_;
  bool guarded_ = false;
};

// A handler reached by name through reflection: takes the callback's arguments boxed.
class DynamicHandler : public Delegate<void(std::span<const Value>)> {
 public:
  using Base = Delegate<void(std::span<const Value>)>;
  DynamicHandler() = default;
  DynamicHandler(Base d) : Base(std::move(d)) {}
};

}  // namespace engine
