#pragma once

#include "game/foundation/DateTime.h"
#include "game/foundation/Singleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vornhal {

// The player's profile: the level (the highest car level made by a merge), whether this start is
// the first of the day, the exit stamp written every 5 seconds while the game runs, the offline
// earnings owed for the time away, and the tutorial's track flag.
class PlayerService : public Singleton<PlayerService> {
public:
    // Seconds between two exit stamps.
    static constexpr float EXIT_INTERVAL = 5;
    // Offline earnings: cap in seconds and rate below level 16, and from level 16 on.
    static constexpr int OFFLINE_HIGH_LEVEL = 16;
    static constexpr std::int64_t OFFLINE_CAP_LOW = 14400;
    static constexpr std::int64_t OFFLINE_CAP_HIGH = 10800;
    static constexpr float OFFLINE_RATE_LOW = 0.3f;
    static constexpr float OFFLINE_RATE_HIGH = 0.15f;
    // The offline earnings owed and not yet paid (a long): the time away they stand for is used
    // up when they are reckoned, so they must outlive a kill before the dialog pays them.
    static constexpr std::string_view OFFLINE_EARN_KEY = "OfflineEarn";

    // Level, track flag, last login and exit times and the offline earnings still owed from the
    // store, then CheckLogin.
    void Load();

    int Level() const { return _Level; }
    // Stores the level at once; emits nothing (the caller emits "LevelUpdate").
    void SetLevel(int value);

    // Decides mIsFirstLoginToday against the stored last login and stores the present time.
    void CheckLogin();
    // The coins owed for the time since the last exit stamp, from the board's earnings per
    // second without speed-up, added to what is still owed; called by the board's Load once the
    // board is read. The owed coins and the exit stamp that uses up the time away are stored as one.
    void CheckOfflineEarn();
    // The same with the earnings per second given.
    void CheckOfflineEarn(double singleEarnSpeed);

    // The first two tutorial steps are done (the level is above 1).
    bool GuideState() const { return _Level > 1; }
    // The whole tutorial is done: the level steps and the track step.
    bool GuidePassed() const;
    // The track step is done: set once, stored, "GuidePassed" emitted the first time only.
    void CompletedGuideTrack();

    // Never known; the backend registration sends it as the unique id.
    std::optional<std::string> UserID() const { return std::nullopt; }

    DateTime LastLogin() const { return _LastLogin; }
    DateTime LastExit() const { return _LastExit; }
    int GuideTrack() const { return _GuideTrack; }

    bool mIsFirstLoginToday = false;
    // Coins owed for the time away; paid and reset by the offline dialog through PayOfflineEarn.
    std::int64_t mOfflineEarn = 0;
    // Credits the owed coins times `rate` (notifying) and clears them, as one stored change;
    // false when nothing was owed.
    bool PayOfflineEarn(int rate);
    int TotalGuideStep = 1;

protected:
    // The exit stamp.
    void OnFrame(float dt) override;

private:
    int _Level = 1;
    DateTime _LastLogin;
    DateTime _LastExit;
    int _GuideTrack = 0;
    float exitCount = EXIT_INTERVAL;
    bool mLoaded = false;
};

} // namespace Vornhal
