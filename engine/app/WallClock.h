#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The one injectable source of local date-times. Game code asks this, never the system clock.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    std::chrono::system_clock::time_point Now() const override;
};

// Stands still until told; tests and the automation driver move it.
class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(std::chrono::system_clock::time_point start);
    std::chrono::system_clock::time_point Now() const override;
    void Set(std::chrono::system_clock::time_point t);
    void Advance(double seconds);

private:
    mutable std::mutex mMutex;
    std::chrono::system_clock::time_point mNow;
};

// Local ISO-8601 date-time in the device's time zone: "2026-12-24T10:00:00" (a "T" or a space
// between date and time; seconds optional; fractions of a second are accepted and kept). None
// outside the range a time point holds (about the years 1678 to 2261).
std::optional<std::chrono::system_clock::time_point> ParseLocalDateTime(std::string_view text);
// "2026-12-24T10:00:00" in local time, whole seconds.
std::string FormatLocalDateTime(std::chrono::system_clock::time_point t);

} // namespace engine
