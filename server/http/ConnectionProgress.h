#pragma once

#include <cstdint>

namespace parkfuse::server {

// Where one connection stands, as the front judges it when it must close one for room.
struct ConnectionProgress {
    enum class Phase {
        Fresh, // accepted, no byte of a first request yet
        Idle,  // answered, waiting for its next request
        Head,  // a request is arriving
        Busy,  // a request is being answered
    };

    Phase phase = Phase::Fresh;
    int64_t since = 0; // steady-clock ticks when the phase began
    int64_t bytes = 0; // of the request arriving so far (Head)
};

} // namespace parkfuse::server
