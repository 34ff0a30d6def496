#pragma once
// Weak references between scene objects and components. A Ref names a live
// object or nothing; it reads as false as soon as its target is destroyed,
// even before the runtime removes the target at the end of the frame.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

namespace engine {

// Thrown when code dereferences an empty or destroyed reference.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// Which field a reference fills and what it expects there; reflection
// labels every reference field of a component when the component is
// attached, so a missing reference can say where it was missed.
struct RefLabel {
  std::string field;
  std::type_index expected = typeid(void);
};

// "field 'scrollbar' is empty (a Scrollbar)"; without a label, the plain
// "empty reference" / "reference to a destroyed object".
std::string missingReferenceText(const RefLabel* label, bool destroyed);
// A C++ type's name as written in its declaration, without namespaces or
// enclosing scopes ("ShapeWords" for playzone::ShapeWords).
std::string readableTypeName(std::type_index type);

namespace detail {
// The life table: one generation per slot, main-thread only like the rest of
// the runtime. A live target holds a slot; its death moves the slot's
// generation on, so every token taken before reads dead from then on, even
// once the slot serves another target. Slot 0 is never handed out.
inline std::uint32_t* lifeGenerations = nullptr;
std::uint32_t takeLifeSlot();
// Frees `slot` for reuse; a target still alive dies first.
void releaseLifeSlot(std::uint32_t slot, bool alive) noexcept;
}  // namespace detail

// Whether one target is still alive, without owning anything: a slot of the
// life table and the generation the target had there. Empty, it reads dead.
class LifeToken {
 public:
  LifeToken() = default;
  LifeToken(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
  bool alive() const { return slot_ != 0 && detail::lifeGenerations[slot_] == generation_; }
  bool empty() const { return slot_ == 0; }
  bool operator==(const LifeToken&) const = default;

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// Base of everything a Ref can name. Small on purpose: a component's first
// bytes are what a frame's pass reads.
class Lifetimed {
 public:
  Lifetimed() : slot_(detail::takeLifeSlot()) {}
  Lifetimed(const Lifetimed&) = delete;
  Lifetimed& operator=(const Lifetimed&) = delete;
  virtual ~Lifetimed() { detail::releaseLifeSlot(slot_, alive_); }

  // Read from the object itself (the life table mirrors it for the Refs), so
  // a frame's checks stay on the object's own cache line.
  bool alive() const { return alive_; }
  // A token that reads alive exactly as long as this target is.
  LifeToken lifeToken() const {
    const std::uint32_t now = detail::lifeGenerations[slot_];
    return {slot_, alive_ ? now : now - 1};
  }

  // Called by the runtime when the target is destroyed; Refs read false from then on.
  void markDestroyed() {
    if (!alive_) return;
    alive_ = false;
    ++detail::lifeGenerations[slot_];
  }

 protected:
  // Where side tables keep what a subclass seldom reads (Component::state).
  std::uint32_t lifeSlot() const { return slot_; }

 private:
  std::uint32_t slot_;
  bool alive_ = true;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) {
      ptr_ = target;
      life_ = static_cast<const Lifetimed*>(target)->lifeToken();
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.raw()), life_(other.token()), label_(other.label()) {}
  Ref(const Ref& other) = default;
  // The label belongs to the slot: assigning a new target keeps it.
  Ref& operator=(const Ref& other) {
    ptr_ = other.ptr_;
    life_ = other.life_;
    if (!label_) label_ = other.label_;
    return *this;
  }

  explicit operator bool() const { return ptr_ && life_.alive(); }
  bool isAlive() const { return static_cast<bool>(*this); }

  // The live target; throws MissingReference when empty or destroyed.
  T* get() const {
    if (!*this) throw MissingReference(missingReferenceText(label_, ptr_ != nullptr));
    return ptr_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  // The live target or nullptr.
  T* tryGet() const { return *this ? ptr_ : nullptr; }

  T* raw() const { return ptr_; }
  LifeToken token() const { return life_; }
  const RefLabel* label() const { return label_; }
  void setLabel(const RefLabel* label) { label_ = label; }

  template <class U>
  bool operator==(const Ref<U>& o) const { return tryGet() == o.tryGet(); }
  bool operator==(const T* p) const { return tryGet() == p; }

 private:
  T* ptr_ = nullptr;
  LifeToken life_;
  const RefLabel* label_ = nullptr;  // owned by the class description
};

}  // namespace engine
