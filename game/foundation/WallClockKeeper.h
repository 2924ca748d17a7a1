#pragma once

#include "engine/scene/Component.h"

namespace Vornhal {

// Lives on the services' host for the application's length and takes the application's wall clock
// back from TimeHelper when the objects are torn down, before the clock itself goes.
class WallClockKeeper : public engine::Component {
protected:
    void OnDestroyed() override;
};

} // namespace Vornhal
