#pragma once
// A list that several owners hold at once, as a reference-typed list of a managed runtime is held:
// copying a SharedList copies the reference, so every copy sees the same elements, and a change made
// through one (clear, append) is seen through all of them.
//
//   SharedList<Row> rows;            // the owner's list
//   record->rows = rows;             // the record refers to the same list
//   rows.clear(); rows.push_back(r); // the record sees the new rows
//
// For reflection it is a list of its element type. Boxing copies the elements into a new boxed list
// and unboxing makes a new SharedList from one, so a list read and written back by name is a new
// list: an owner whose list must keep its identity registers it with a setter that refills in place
// (AssignFrom), through AccessorField.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reflect/value_traits.h"

namespace engine {

template <class E>
class SharedList {
 public:
  using value_type = E;
  using iterator = typename std::vector<E>::iterator;
  using const_iterator = typename std::vector<E>::const_iterator;

  SharedList() : items_(std::make_shared<std::vector<E>>()) {}
  explicit SharedList(std::vector<E> items) : items_(std::make_shared<std::vector<E>>(std::move(items))) {}

  size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }
  E& operator[](size_t i) { return (*items_)[i]; }
  const E& operator[](size_t i) const { return (*items_)[i]; }
  iterator begin() { return items_->begin(); }
  iterator end() { return items_->end(); }
  const_iterator begin() const { return items_->begin(); }
  const_iterator end() const { return items_->end(); }

  void clear() { items_->clear(); }
  void push_back(E e) { items_->push_back(std::move(e)); }
  void reserve(size_t n) { items_->reserve(n); }

  // Replaces the elements of this list (and so of every copy) with those of `other`.
  void AssignFrom(const SharedList& other) {
    if (other.items_ != items_) *items_ = *other.items_;
  }

  // True when both refer to one list.
  bool SameListAs(const SharedList& other) const { return items_ == other.items_; }

  const std::vector<E>& items() const { return *items_; }

 private:
  std::shared_ptr<std::vector<E>> items_;
};

template <class E>
struct TypeOfImpl<SharedList<E>> {
  static const TypeInfo* Get() { return TypeOf<std::vector<E>>(); }
};

template <class E>
struct ValueTraits<SharedList<E>> {
  static Value Box(const SharedList<E>& list) { return ValueTraits<std::vector<E>>::Box(list.items()); }
  static SharedList<E> Unbox(const Value& v) { return SharedList<E>(ValueTraits<std::vector<E>>::Unbox(v)); }
};

}  // namespace engine
