#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

namespace Vornhal {

// Greys the label on its object out and gives back the colour it had before the first greying.
class TextColor : public engine::Component {
public:
    static constexpr engine::Color Gray{128, 128, 128, 255};

    bool IsGray() const { return _isGray; }
    void SetIsGray(bool gray);

    engine::Color origin{};

private:
    bool _isGray = false;
    bool isOriginDirty = true;
};

} // namespace Vornhal
