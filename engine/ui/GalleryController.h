#pragma once

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry;

// Wires the widget gallery scene (assets/Scenes/Gallery.json) so that every widget shows what it
// did: clicks counted, the chosen tab, the slider's percentage, the submitted name. Type
// "GalleryController", no properties; the paths below are the gallery's own nodes.
class GalleryController final : public Component {
public:
    static void Register(ComponentRegistry& registry);

protected:
    void OnCreated() override;

private:
    int mClicks = 0;
};

} // namespace engine
