#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Vornhal {

// The economy's part of the driver's state: coins, diamonds, level, board (index, placeType, id,
// effective per occupant), speedupRest, offlineEarn, guidePassed, and of the board's view
// runningCars (places whose cars drive) and guideStep (the tutorial's step, 0: none). Services not made yet read as
// fresh; nothing is made by asking.
nlohmann::json EconomyState();

} // namespace Vornhal
