#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Vornhal {

// The driver's state of the lucky wheel, work, missions, sign-in and assistants, added to `state`.
// A service not made yet reads as null.
void AddProgressionState(nlohmann::json& state);

} // namespace Vornhal
