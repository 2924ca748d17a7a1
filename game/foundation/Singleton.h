#pragma once

#include "engine/scene/Component.h"
#include "game/foundation/SingletonHost.h"

#include <string_view>

namespace Vornhal {

// The base of every long-lived service: a component on the shared host object
// "[Singleton Manager]", made on first use and kept for the run (scene loads included), so the
// engine calls its frame, focus and quit hooks like any other component's.
//
//     class PlayService : public Singleton<PlayService> {
//     public:
//         void Load();
//     protected:
//         void init() override;            // optional, runs once on a fresh instance
//         void OnFrame(float dt) override; // any component hook
//     };
//     PlayService::Instance()->Load();
//
// Instance() is none only while the application quits (or before one is attached) and no
// instance lives. A component that is destroyed, or marked for destruction, counts as none.
template <class T>
class Singleton : public engine::Component {
public:
    static constexpr std::string_view SINGLETON_NAME = SingletonHost::SINGLETON_NAME;

    static T* Instance();

    // Instance() as the subclass C; a wrong type throws std::bad_cast.
    template <class C>
    static C& ExInstance()
    {
        return dynamic_cast<C&>(*Instance());
    }

    // Destroys the live instance's component (the host stays) and forgets it.
    static void Dispose();
    static bool IsDisposed() { return Live() == nullptr; }

    // True once the application has begun to quit: no service is made any more.
    static bool appQuiting() { return SingletonHost::Quitting(); }

protected:
    Singleton() = default;
    // Runs once on a freshly added instance, after Instance() already returns it.
    virtual void init() {}

private:
    static T* Live()
    {
        T* live = _instance.Get();
        return live != nullptr && !live->IsDestroying() ? live : nullptr;
    }

    static inline engine::Handle<T> _instance;
};

template <class T>
T* Singleton<T>::Instance()
{
    if (T* live = Live())
        return live;
    if (appQuiting())
        return nullptr;
    engine::GameObject* host = SingletonHost::Host(true);
    for (T* existing : host->GetComponents<T>())
        if (!existing->IsDestroying()) {
            // Added earlier but forgotten: reused as it is, without a second init.
            _instance = existing;
            return existing;
        }
    T& made = host->AddComponent<T>();
    _instance = &made;
    static_cast<Singleton<T>&>(made).init();
    return &made;
}

template <class T>
void Singleton<T>::Dispose()
{
    if (T* live = Live())
        live->Destroy();
    _instance.Reset();
}

} // namespace Vornhal
