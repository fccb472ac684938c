#pragma once
// The base of everything the engine owns by identity: scene objects, components, templates and data
// assets. Every object has an instance id (unique among the objects alive in the process and stable
// for the object's life) and a generation-checked handle; `Ref<T>` is the weak reference that game
// code keeps, and it reads as missing (equal to nullptr) once its target has been destroyed.

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/reflect/reflected.h"

namespace engine {

class TypeInfo;
using InstanceId = int32_t;

struct ObjectHandle {
  uint32_t index = 0;  // slot in the object table; 0 is "none"
  uint32_t generation = 0;

  class Object* Get() const;  // nullptr when the slot's object is gone
  bool IsNone() const { return index == 0; }
  friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

class Object : public Reflected {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  InstanceId instanceId() const { return id_; }
  ObjectHandle handle() const { return handle_; }

  virtual const std::string& name() const { return name_; }
  virtual void setName(std::string name) { name_ = std::move(name); }

  // The registered type of this object's class (see reflect/type_builder.h).
  const TypeInfo* type() const override = 0;
  static const TypeInfo* StaticType();

  // Set by a deferred destroy; the object stays alive and findable until the end of the frame.
  bool isDestroyPending() const { return destroyPending_; }
  void markDestroyPending() { destroyPending_ = true; }

  // "Name (TypeName)"
  virtual std::string ToString() const;

  // Number of objects alive in the process (diagnostics and leak checks in tests).
  static size_t AliveCount();

 protected:
  Object();

 private:
  std::string name_;
  InstanceId id_;
  ObjectHandle handle_;
  bool destroyPending_ = false;
};

// Weak reference to an engine object. Never dangles: after the target is destroyed, get() is nullptr
// and the reference compares equal to nullptr.
template <class T>
class Ref {
 public:
  using element_type = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
  Ref(T& p) : handle_(static_cast<const Object&>(p).handle()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    Object* o = handle_.Get();
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // True when this reference was set to some object, alive or not (the "missing" state).
  bool wasAssigned() const { return !handle_.IsNone(); }
  ObjectHandle handle() const { return handle_; }
  void reset() { handle_ = {}; }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  ObjectHandle handle_;
};

}  // namespace engine
