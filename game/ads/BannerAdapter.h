#pragma once

#include "engine/scene/Component.h"

namespace Vornhal {

// Marks a screen that leaves room for a banner at the bottom: while its object is visible the ads
// manager is asked for a banner, and the banner goes when no such screen is visible.
class BannerAdapter final : public engine::Component {
protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace Vornhal
