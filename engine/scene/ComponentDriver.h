#pragma once

namespace engine {

class Component;

// The non-virtual drivers that call a component's hooks; used by GameObject and ObjectTree only.
class ComponentDriver {
public:
    // OnCreated once, and entry into the tree's frame list.
    static void Create(Component& c);
    // Calls OnEnabled/OnDisabled when liveness changed (enabled, created, not destroyed, object
    // active in hierarchy). Going off stops the component's routines first.
    static void UpdateLive(Component& c);
    // OnDisabled if live, then OnDestroyed if created; once.
    static void Destroy(Component& c);
    static void Start(Component& c);
    static void Frame(Component& c, float dt);
    static void LateFrame(Component& c, float dt);
    static void Focus(Component& c, bool focused);
    static void Quit(Component& c);
};

} // namespace engine
