#pragma once

#include <memory>

namespace engine {

// Every GameObject and Component holds one; handles watch it to learn whether their target lives.
class LifeToken {
public:
    LifeToken() : mToken(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    std::weak_ptr<const void> Watch() const { return mToken; }

private:
    std::shared_ptr<char> mToken;
};

// A weak handle to a GameObject or Component (anything with `WeakToken()`). It reads as none once
// the target has been destroyed (freed at the end of the frame it was marked in), never dangling.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : mTarget(target)
    {
        if (target != nullptr)
            mToken = target->WeakToken();
    }
    template <class U>
    Handle(const Handle<U>& other) : mToken(other.Token()), mTarget(other.Get()) {}

    T* Get() const { return mToken.expired() ? nullptr : mTarget; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Alive() const { return Get() != nullptr; }
    void Reset() { *this = Handle(); }
    const std::weak_ptr<const void>& Token() const { return mToken; }

    // Two handles are equal when they point at the same live target (or both at none).
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    std::weak_ptr<const void> mToken;
    T* mTarget = nullptr;
};

} // namespace engine
