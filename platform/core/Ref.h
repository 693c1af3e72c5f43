#pragma once
// Weak references between scene objects and components, and checked lists.
//
// A Ref knows when its target was destroyed. Dereferencing an unset or destroyed one throws a
// SceneError naming the component and the field that holds it (the reflection registry tells
// each field its name when the component is made).
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Life.h"
#include "platform/core/SceneError.h"

namespace zk {

class Component;
class SceneObject;

// Who holds a reference or list, for error messages.
struct FieldContext {
    const Component* owner = nullptr;
    std::string field;
    std::string describe() const;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { set(target); }
    Ref(const Ref& o) : target_(o.target_), life_(o.life_) {}
    // Assignment changes the target only; the field keeps its own name.
    Ref& operator=(const Ref& o) {
        target_ = o.target_;
        life_ = o.life_;
        return *this;
    }
    Ref& operator=(T* target) {
        set(target);
        return *this;
    }

    // Set and not destroyed.
    bool valid() const { return target_ && life_ && life_->alive; }
    explicit operator bool() const { return valid(); }
    // The target, or nullptr when unset or destroyed.
    T* get() const { return valid() ? target_ : nullptr; }
    T& operator*() const { return require(); }
    T* operator->() const { return &require(); }
    T& require() const {
        if (!target_) throw SceneError(context_.describe() + ": reference is not set");
        if (!life_ || !life_->alive)
            throw SceneError(context_.describe() + ": reference was destroyed");
        return *target_;
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    void setContext(FieldContext c) { context_ = std::move(c); }
    const FieldContext& context() const { return context_; }

  private:
    void set(T* target) {
        target_ = target;
        if (target) {
            life_ = target->life();
        } else {
            life_.reset();
        }
    }
    T* target_ = nullptr;
    Life life_;
    FieldContext context_;
};

// A vector whose element access is checked: an index out of range is a SceneError naming the
// field, never undefined behaviour.
template <class T>
class List {
  public:
    using value_type = T;
    List() = default;
    List(std::initializer_list<T> items) : items_(items) {}
    explicit List(std::vector<T> items) : items_(std::move(items)) {}
    List(const List& o) : items_(o.items_) {}
    List& operator=(const List& o) {
        items_ = o.items_;
        return *this;
    }

    T& operator[](std::ptrdiff_t i) { return items_[check(i)]; }
    const T& operator[](std::ptrdiff_t i) const { return items_[check(i)]; }
    T& at(std::ptrdiff_t i) { return (*this)[i]; }
    const T& at(std::ptrdiff_t i) const { return (*this)[i]; }
    int size() const { return static_cast<int>(items_.size()); }
    int Length() const { return size(); }
    bool empty() const { return items_.empty(); }
    void push_back(T v) { items_.push_back(std::move(v)); }
    void clear() { items_.clear(); }
    void resize(std::size_t n) { items_.resize(n); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::vector<T>& items() { return items_; }
    const std::vector<T>& items() const { return items_; }

    void setContext(FieldContext c) { context_ = std::move(c); }
    const FieldContext& context() const { return context_; }

  private:
    std::size_t check(std::ptrdiff_t i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) {
            throw SceneError(context_.describe() + ": index " + std::to_string(i) +
                             " is out of range (size " + std::to_string(items_.size()) + ")");
        }
        return static_cast<std::size_t>(i);
    }
    std::vector<T> items_;
    FieldContext context_;
};

}  // namespace zk
