#pragma once

#include <cstdint>

namespace Vornhal {

// When a request whose outcome is not known yet goes again: the time stamp it carries and the
// pause before the next try (2 s, doubling to 30 s, in game time).
class RetrySchedule {
public:
    static constexpr std::int64_t RESEND_WINDOW = 240; // seconds; the service accepts 300 either way
    static constexpr float FIRST_RETRY = 2;
    static constexpr float LAST_RETRY = 30;

    // The earlier send's stamp while the service still takes it (a resend is then the very same
    // signed query), else `now`; `now` when nothing was sent.
    static std::int64_t Stamp(std::int64_t sentAt, std::int64_t now);
    static bool Repeats(std::int64_t sentAt, std::int64_t now);

    // The try failed: wait before the next.
    void Failed();
    // The try had its answer: the next failure waits the shortest pause again.
    void Answered() { mDelay = 0; mWait = 0; }
    bool Waiting() const { return mWait > 0; }
    // Counts the pause down; true in the frame it ends.
    bool Tick(float dt);

private:
    float mDelay = 0;
    float mWait = 0;
};

} // namespace Vornhal
