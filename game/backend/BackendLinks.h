#pragma once

namespace Vornhal {

// Connects the economy to the backend client and the analytics service (BackendLink): the
// wallet's diamond mirror and balance changes, the board's and the assistants' analytics events,
// and the invitation count that unlocks assistants.
class BackendLinks {
public:
    BackendLinks() = delete;
    // Once at start-up, before any service loads.
    static void Install();
};

} // namespace Vornhal
