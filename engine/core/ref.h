// Weak handles between objects. A Ref<T> reads as false once its target is destroyed (at once,
// even though the memory is released at the end of the frame); dereferencing a dead or empty
// handle throws MissingReference, which the engine's guard turns into one error line.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shared between an object and every handle to it; outlives the object.
struct Lifetime {
    bool alive = true;
    std::string name;
};

// Base of everything a Ref can point to (game objects and components).
class Object {
public:
    Object() : life_(std::make_shared<Lifetime>()) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool alive() const { return life_->alive; }
    const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

protected:
    void mark_dead(std::string name) {
        life_->alive = false;
        life_->name = std::move(name);
    }

private:
    std::shared_ptr<Lifetime> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->lifetime();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.raw()), life_(other.life()) {}

    explicit operator bool() const { return ptr_ && life_->alive; }
    // The target, or nullptr when it is gone.
    T* get() const { return *this ? ptr_ : nullptr; }
    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    // For conversions between handle types; not for dereferencing.
    T* raw() const { return ptr_; }
    const std::shared_ptr<Lifetime>& life() const { return life_; }

private:
    T* checked() const {
        if (!ptr_) throw MissingReference("missing reference: the field was never assigned");
        if (!life_->alive)
            throw MissingReference("missing reference: '" + life_->name + "' was destroyed");
        return ptr_;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

}  // namespace engine
