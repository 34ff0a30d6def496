#pragma once
// Weak references between scene objects and components. A Ref names a live
// object or nothing; it reads as false as soon as its target is destroyed,
// even before the runtime removes the target at the end of the frame.
#include <memory>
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

struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can name.
class Lifetimed {
 public:
  Lifetimed() = default;
  Lifetimed(const Lifetimed&) = delete;
  Lifetimed& operator=(const Lifetimed&) = delete;
  virtual ~Lifetimed() { life_->alive = false; }

  // Read from the object itself (the token mirrors it for the Refs), so a
  // frame's checks stay on the object's own cache line.
  bool alive() const { return alive_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 // Called by the runtime when the target is destroyed; Refs read false from then on.
  void markDestroyed() {
    alive_ = false;
    life_->alive = false;
  }

 private:
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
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

  explicit operator bool() const { return ptr_ && life_ && life_->alive; }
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
  const std::shared_ptr<LifeToken>& token() const { return life_; }
  const RefLabel* label() const { return label_; }
  void setLabel(const RefLabel* label) { label_ = label; }

  template <class U>
  bool operator==(const Ref<U>& o) const { return tryGet() == o.tryGet(); }
  bool operator==(const T* p) const { return tryGet() == p; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
  const RefLabel* label_ = nullptr;  // owned by the class description
};

}  // namespace engine
