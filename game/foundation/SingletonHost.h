#pragma once

#include <string_view>

namespace engine {
class Application;
class GameObject;
} // namespace engine

namespace Vornhal {

// Where the services live: the application the game runs in and its one host object
// "[Singleton Manager]", which survives scene loads. The start-up attaches the application once;
// tests attach their own and detach it before it goes away.
class SingletonHost {
public:
    SingletonHost() = delete;

    static constexpr std::string_view SINGLETON_NAME = "[Singleton Manager]";

    static void Attach(engine::Application& app);
    static void Detach();
    // The attached application; null when none is attached.
    static engine::Application* App();

    // The host object, found by name or (with `create`) made and kept across scenes.
    // Null when no application is attached, or when it is missing and `create` is false.
    static engine::GameObject* Host(bool create);

    // True once the attached application has begun to quit (or when none is attached).
    static bool Quitting();
};

} // namespace Vornhal
