#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

namespace Vornhal {

// The colour an image or label had before it was greyed out, kept on its object to give it back.
class GrayTint final : public engine::Component {
public:
    engine::Color original{};
    bool IsGray = false;

    // The greyed form of `c`: its brightness, dimmed, with its own alpha.
    static engine::Color Grey(engine::Color c);
};

} // namespace Vornhal
