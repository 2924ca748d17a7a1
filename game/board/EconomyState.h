#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Vornhal {

// The economy's part of the driver's state: coins, diamonds, level, board (index, placeType, id,
// effective per occupant), speedupRest, offlineEarn, guidePassed. Services not made yet read as
// fresh; nothing is made by asking.
nlohmann::json EconomyState();

} // namespace Vornhal
