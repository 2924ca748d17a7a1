#pragma once

#include "game/persistence/ProgressSnapshot.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Vornhal {

class Pelmora;

// A cloud save on its way into the store: fetched and read while the game runs, then written
// whole while the game starts over (before the services load its progress), together with the
// account it belongs to and the bookkeeping that says where the progress grew from.
class CloudRestore {
public:
    struct Pending {
        ProgressSnapshot save;
        std::int64_t saveId = 0;
        std::string userId;     // the account to sign in as; empty: the one signed in
        bool keepAsideInCloud = false; // the progress it replaces goes up as a save kept aside
    };
    using Fetched = std::function<void(std::optional<Pending> pending, const std::string& error)>;

    // Fetches the save `saveId` of `userId` (0: its newest) and reads it; `done` with it, or with
    // the player-facing reason it cannot be restored.
    static void Fetch(Pelmora& client, const std::string& userId, std::int64_t saveId, Fetched done);

    // Writes `pending` in one store transaction: the save's entries in place of the progress,
    // the account, the record. Returns the progress it replaced, or none when nothing could be
    // written (nothing changed then).
    static std::optional<ProgressSnapshot> Apply(const Pending& pending, const ProgressSnapshot::Keys& deviceKeys,
                                                 std::int64_t now);
};

} // namespace Vornhal
