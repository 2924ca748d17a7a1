#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "game/backend/CloudRestore.h"
#include "game/backend/CloudSaveRecord.h"
#include "game/backend/CloudUpload.h"
#include "game/backend/RetrySchedule.h"
#include "game/foundation/Singleton.h"
#include "game/persistence/ProgressSnapshot.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Vornhal {

class Pelmora;

// The player's progress in the backend's cloud: uploaded a few seconds after it changes, at most
// once an interval and when the game quits; restored on request (the settings panel), from a
// recovery code typed on a new computer, or at start when another computer's save is newer than
// what this one played last. A restore is written whole as the game starts over, and the
// progress it replaces is kept aside, on this computer and in the cloud. Without a backend (or
// a login) nothing is uploaded and nothing changes.
//
// Settings: `cloud_save_interval` (seconds between uploads, 180), `cloud_save_settle` (seconds
// after a first change before its upload, 5), `cloud_save_quit_wait` (seconds the quit waits
// for its upload, 3).
class CloudSave : public Singleton<CloudSave> {
public:
    static constexpr const char* INTERVAL_SETTING = "cloud_save_interval";
    static constexpr const char* SETTLE_SETTING = "cloud_save_settle";
    static constexpr const char* QUIT_WAIT_SETTING = "cloud_save_quit_wait";
    static constexpr double DEFAULT_INTERVAL = 180;
    static constexpr double DEFAULT_SETTLE = 5;
    static constexpr double DEFAULT_QUIT_WAIT = 3;
    // Where the last progress that gave way is kept: {"keptAt", "reason", "save"}.
    static constexpr std::string_view ASIDE_KEY = "CloudSaveAside";

    // Player-facing texts.
    static constexpr const char* NO_SERVER = "The server cannot be reached. Try again later.";
    static constexpr const char* WRONG_CODE = "That recovery code is not right.";
    static constexpr const char* TOO_MANY_CODES = "Too many wrong codes. Try again later.";
    static constexpr const char* NO_SAVE = "There is no cloud save yet.";
    static constexpr const char* CASH_WAITING = "A cash-out waits for the server's answer. Try again in a moment.";

    using Done = std::function<void(const std::optional<std::string>& error)>;

    // The stored keys of this install that no save carries and no restore touches: its account
    // id, its outbox of diamond changes, its waiting withdrawal, this bookkeeping.
    static ProgressSnapshot::Keys DeviceKeys();

    // The services have loaded the progress: uploads may begin. `Hold` stops them (the game
    // starts over).
    void Ready();
    void Hold() { mReady = false; }
    // A backend is set and the login holds.
    bool Connected() const;

    std::int64_t LastUploadAt() const { return mRecord.lastUploadAt; }
    bool Uploading() const { return mSending; }
    // An upload was refused because the cloud holds a newer save (another computer plays).
    bool NewerInCloud() const { return mNewerInCloud; }
    // The newest cloud save of this account (as last listed); none until known.
    const std::optional<RespCloudSave>& Newest() const { return mNewest; }
    // Lists the account's saves (Newest), then `done`.
    void Refresh(Done done);

    // The newest cloud save of this account, fetched and read: it waits to be restored when the
    // game starts over (`done` with no error).
    void PrepareRestore(Done done);
    // The account of a recovery code and its newest save, waiting in the same way.
    void PrepareRecovery(const std::string& typed, Done done);
    // A new recovery code for this account: `done(code, "")`, or `done("", reason)`.
    void NewRecoveryCode(std::function<void(const std::string& code, const std::string& error)> done);

    bool RestoreWaiting() const { return mPending.has_value(); }
    // The loading scene's, before the login: writes the waiting restore in one transaction.
    // False when nothing waited or it could not be written (nothing changed then).
    bool ApplyRestore();
    // The loading scene's, after the login: another computer's newer save is made to wait for a
    // restore (ApplyRestore); a newer progress here is uploaded soon, the cloud's kept aside.
    engine::Routine CheckAtStart(float timeout);

    // The driver's "cloud" state.
    static nlohmann::json State(const CloudSave* cloud);

protected:
    void init() override;
    void OnFrame(float dt) override;
    void OnQuit() override;

private:
    Pelmora* Client() const;
    // For callbacks that may come after this service is gone.
    engine::Handle<CloudSave> Self() { return engine::Handle<CloudSave>(this); }
    bool Due() const;
    void StartUpload(bool aside, const ProgressSnapshot& snapshot);
    void Send();
    void Answered(const CloudUpload& upload, const CloudUpload::Result& result);
    void Uploaded(const CloudUpload& upload, const RespCloudSave& reply);
    void KeepAside(const ProgressSnapshot& snapshot, const char* reason);
    void FetchDisplaced(std::int64_t saveId);
    void Prepared(std::optional<CloudRestore::Pending> pending, const std::string& error, const Done& done);

    CloudSaveRecord mRecord;
    bool mReady = false;
    double mInterval = DEFAULT_INTERVAL;
    double mSettle = DEFAULT_SETTLE;
    std::uint64_t mSeenCommits = 0;
    bool mDirty = true;          // progress changed since the last upload
    double mDirtyFor = 0;        // seconds since the first change after it
    double mSinceUpload = 0;     // seconds since the last upload (or a refused one)
    bool mUploadSoon = false;    // a newer progress than the cloud's goes up without waiting
    std::optional<CloudUpload> mUpload; // sent, not answered for sure
    std::optional<CloudUpload> mAsideUpload;
    bool mSending = false;
    bool mNewerInCloud = false;
    RetrySchedule mRetry;
    std::int64_t mUploads = 0;
    std::optional<RespCloudSave> mNewest;
    std::optional<CloudRestore::Pending> mPending;
    bool mPreparing = false;
    bool mStartChecked = false;
};

} // namespace Vornhal
