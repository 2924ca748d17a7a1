#pragma once

#include "game/backend/PelmoraRecords.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Vornhal {

class Pelmora;
class ProgressSnapshot;

// One upload of the progress: the save's text, what it grew from and its idempotency key (taken
// when it is made, stored by the outbox), sent as the signed POST whose query carries the body's
// digest. A lost reply is answered by sending it again under the same key.
class CloudUpload {
public:
    enum class Outcome {
        Stored,   // the server has it (`reply` says its id and what it displaced)
        Known,    // the server had it already: the key came before
        Older,    // the server holds a newer save
        Again,    // not answered for sure (no connection, a passing refusal): the same again
        Restamp,  // the clock is off: a new save after the clock sync
        Refused,  // refused for good
    };
    struct Result {
        Outcome outcome = Outcome::Again;
        RespCloudSave reply;
        std::int32_t code = 0; // the service's refusal, if any
    };

    std::string body;
    std::int64_t savedAt = 0;
    std::int64_t base = 0;
    bool aside = false;
    std::string key;

    // An upload of `snapshot` under a fresh key of `client`'s install.
    static CloudUpload Of(Pelmora& client, const ProgressSnapshot& snapshot, std::int64_t base, bool aside);

    // Sent in the frame loop; `done` in the frame of the answer.
    void Send(Pelmora& client, std::function<void(const Result&)> done) const;
    // Sent from the quit sequence: waits at most `seconds` for the answer.
    Result SendNow(Pelmora& client, double seconds) const;

    static Outcome Judge(std::int32_t code);

private:
    std::string Target(const Pelmora& client) const;
};

} // namespace Vornhal
