#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Geometry.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class ComponentRegistry;

// Wires the Effects section of the widget gallery (assets/Scenes/Gallery.json): "Tween" moves,
// grows and fades the car and brings it back, "Burst" throws a burst of stars, "Sound" plays
// the coin sound and counts its plays. The coin's bounce and the sparkles are data alone.
// Type "GalleryEffects", no properties; the paths below are the section's own nodes.
class GalleryEffects final : public Component {
public:
    static void Register(ComponentRegistry& registry);

protected:
    void OnCreated() override;

private:
    void PlayTween();

    GameObject* mCar = nullptr;
    Vec2 mCarHome{};
    TweenHandle mCarTween;
    int mSounds = 0;
};

} // namespace engine
