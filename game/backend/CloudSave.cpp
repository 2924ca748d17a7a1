/*
 * Keeps the player's progress uploaded to the cloud and brings cloud saves back. Store commits
 * mark the progress as changed; once it has settled and the interval has passed, OnFrame takes a
 * snapshot, and StartUpload, Send and Answered carry it to the service. Restoring takes two steps:
 * the Prepare methods or CheckAtStart leave a save in mPending, which halts uploads, and
 * ApplyRestore writes it. The record's base names the cloud save this progress grew from and goes
 * out with uploads. OnFrame sends nothing until Ready has run.
 */
#include "game/backend/CloudSave.h"

#include "engine/app/Application.h"
#include "engine/net/CloudSaveProtocol.h"
#include "engine/net/IdempotencyKey.h"
#include "engine/net/RecoveryCode.h"
#include "engine/prefs/PrefStore.h"
#include "engine/routine/Waits.h"
#include "game/backend/BackendCode.h"
#include "game/backend/DiamondOutbox.h"
#include "game/backend/Pelmora.h"
#include "game/backend/PendingWithdrawal.h"
#include "game/foundation/DateTime.h"
#include "game/foundation/TimeHelper.h"
#include "game/persistence/EncryptHelper.h"
#include "game/persistence/LocalCache.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>

namespace Vornhal {

namespace {

using Protocol = parkfuse::net::CloudSaveProtocol;

// The service's clock as the envelope reads it, Unix seconds.
std::int64_t ServiceNow(const Pelmora& client)
{
    return Pelmora::GetTimestamp() + client.timediff;
}

// When the progress here was last played: the exit time the player service stamps every few
// seconds. 0 for a progress that never ran.
std::int64_t LastPlayed()
{
    const auto stamp = DateTime::Parse(LocalCache::GetString(LocalCache::LastExit, ""));
    // Game dates carry the service's clock offset already, as the save times do.
    return stamp ? TimeHelper::GetTimeStamp(*stamp) : 0;
}

} // namespace

ProgressSnapshot::Keys CloudSave::DeviceKeys()
{
    // The user id goes in under its plain key, as CloudRestore::Apply writes it straight to the
    // store; the other names are hashed first. Snapshots and restores must be given this same set.
    ProgressSnapshot::Keys keys = {Pelmora::USER_ID_KEY};
    for (std::string_view name :
         {DiamondOutbox::STORE_KEY, PendingWithdrawal::STORE_KEY, CloudSaveRecord::STORE_KEY, ASIDE_KEY})
        keys.insert(EncryptHelper::GetHash(name));
    return keys;
}

void CloudSave::init()
{
    const auto& settings = App().Config();
    mInterval = settings.GetDouble(INTERVAL_SETTING, DEFAULT_INTERVAL);
    mSettle = settings.GetDouble(SETTLE_SETTING, DEFAULT_SETTLE);
}

Pelmora* CloudSave::Client() const
{
    return Pelmora::Find();
}

// Being online is not enough: the login must hold and a user id must be known, since the requests
// are made for that account.
bool CloudSave::Connected() const
{
    const Pelmora* client = Client();
    return client != nullptr && client->Online() && client->LoginCertify && !client->GetUserId().empty();
}

void CloudSave::Ready()
{
    mReady = true;
    // The start's own writes settle like any change.
    mDirty = true;
    // The settle time starts over here, so nothing is uploaded in the first mSettle seconds,
    // however long ago the last upload was.
    mDirtyFor = 0;
    mRecord = CloudSaveRecord::Load();
    // Commits up to this point are covered by the dirty flag set above; OnFrame looks for later
    // ones.
    mSeenCommits = App().Prefs().Commits();
    // The interval goes on across starts: a game started again soon after an upload waits.
    if (const Pelmora* client = Client(); client != nullptr && mRecord.lastUploadAt > 0)
        mSinceUpload = static_cast<double>(std::max<std::int64_t>(0, ServiceNow(*client) - mRecord.lastUploadAt));
    else
        mSinceUpload = mInterval;
}

// An upload needs a change that has settled. mUploadSoon lifts the wait for the interval but not
// the settle time: with a settle time of 10 and an interval of 300, a change 12 seconds old goes
// at once if the flag is set, and otherwise when 300 seconds have passed since the last upload
// began.
bool CloudSave::Due() const
{
    return mDirty && mDirtyFor >= mSettle && (mUploadSoon || mSinceUpload >= mInterval);
}

void CloudSave::OnFrame(float dt)
{
    // The store's commit counter stands in for change events: a value other than the last one seen
    // means that something was written.
    const std::uint64_t commits = App().Prefs().Commits();
    if (commits != mSeenCommits) {
        mSeenCommits = commits;
        // The settle time runs from the first change after an upload. Later commits do not restart
        // it, so a game that writes every few seconds still gets its upload.
        if (!mDirty)
            mDirtyFor = 0;
        mDirty = true;
    }
    // Both clocks run on even while uploads are held back below, so a change made offline can be
    // due as soon as the connection returns.
    mDirtyFor += dt;
    mSinceUpload += dt;
    if (!mReady || mSending || mNewerInCloud || mPending || !Connected())
        return;
    // An upload already built goes before any new snapshot. The first attempt after a restore goes
    // at once; after a failure mRetry decides when the next one is due.
    if (mUpload || mAsideUpload) {
        if (!mRetry.Waiting() || mRetry.Tick(dt))
            Send();
        return;
    }
    // Inside a transaction the store may hold half of a change, so the snapshot waits for a later
    // frame.
    if (Due() && !App().Prefs().InTransaction())
        StartUpload(false, ProgressSnapshot::Take(App().Prefs(), DeviceKeys(), ServiceNow(*Client())));
}

void CloudSave::StartUpload(bool aside, const ProgressSnapshot& snapshot)
{
    Pelmora* client = Client();
    if (client == nullptr)
        return;
    CloudUpload upload = CloudUpload::Of(*client, snapshot, mRecord.base, aside);
    if (upload.body.size() > Protocol::kDefaultMaxSaveBytes)
        spdlog::warn("The progress ({} bytes) is larger than a cloud save may be; the server may refuse it",
                     upload.body.size());
    (aside ? mAsideUpload : mUpload) = std::move(upload);
    // What the upload holds is no change any more; what comes after it is.
    mDirty = false;
    // Reset before the answer is known: changes committed while the request is under way mark the
    // progress dirty again and go with the next upload.
    mDirtyFor = 0;
    mSinceUpload = 0;
    mUploadSoon = false;
    mSeenCommits = App().Prefs().Commits();
    Send();
}

void CloudSave::Send()
{
    Pelmora* client = Client();
    // The save kept aside goes first when both slots are filled.
    const std::optional<CloudUpload>& next = mAsideUpload ? mAsideUpload : mUpload;
    if (client == nullptr || !next)
        return;
    mSending = true;
    // The callback gets its own copy, so Answered knows which slot was sent and what it held,
    // whatever happens to the slots meanwhile. Self() is checked on arrival because this object
    // may be gone by then.
    const CloudUpload upload = *next;
    upload.Send(*client, [self = Self(), upload](const CloudUpload::Result& result) {
        if (CloudSave* live = self.Get())
            live->Answered(upload, result);
    });
}

// Settles one upload by its outcome. Emptying the slot ends the upload; leaving it filled makes
// OnFrame send the same one again.
void CloudSave::Answered(const CloudUpload& upload, const CloudUpload::Result& result)
{
    mSending = false;
    auto& slot = upload.aside ? mAsideUpload : mUpload;
    switch (result.outcome) {
    case CloudUpload::Outcome::Stored:
    // The service already has this upload, for instance because an earlier answer was lost, so it
    // counts as stored.
    case CloudUpload::Outcome::Known:
        mRetry.Answered();
        slot.reset();
        if (!upload.aside)
            Uploaded(upload, result.reply);
        return;
    // The slot stays filled and the same upload is repeated when mRetry allows it.
    case CloudUpload::Outcome::Again:
        mRetry.Failed();
        return;
    case CloudUpload::Outcome::Restamp:
        // Its save's time is off as well: a new one follows the clock sync.
        slot.reset();
        // The snapshot was dropped, so the progress must count as changed again, or nothing would
        // go up until the next commit.
        mDirty = true;
        mUploadSoon = true;
        mRetry.Failed();
        if (Pelmora* client = Client())
            client->SyncTime();
        return;
    case CloudUpload::Outcome::Older:
        spdlog::warn("The cloud holds a newer save than this game's; uploads wait until the game starts again");
        // Stops uploads in OnFrame and OnQuit until a restore is applied or the game starts again,
        // so that this older progress is not sent against the newer save.
        mNewerInCloud = true;
        slot.reset();
        return;
    case CloudUpload::Outcome::Refused:
        spdlog::warn("The backend refused the cloud save with code {}; the next one goes after the interval",
                     result.code);
        // The upload is dropped and not repeated. Its changes go up with the next snapshot, which
        // needs a new commit.
        mRetry.Answered();
        slot.reset();
        return;
    }
}

void CloudSave::Uploaded(const CloudUpload& upload, const RespCloudSave& reply)
{
    ++mUploads;
    // The time of the snapshot is recorded, not that of the answer; Ready works out from it how
    // much of the interval has passed.
    mRecord.lastUploadAt = upload.savedAt;
    // A key that came before has no id in its answer: the base stays, and the install says the rest.
    if (reply.saveId != 0)
        mRecord.base = reply.saveId;
    mRecord.Store();
    // Storing the record is itself a commit. Without this line each upload would look like new
    // progress and lead to another one.
    mSeenCommits = App().Prefs().Commits();
    if (reply.saveId != 0) {
        RespCloudSave newest = reply;
        // The listing entry is built here from what was sent, which spares a Refresh after the
        // upload.
        newest.savedAt = upload.savedAt;
        newest.own = true;
        mNewest = newest;
    }
    if (reply.displaced != 0)
        FetchDisplaced(reply.displaced);
}

// Fetches a save by its id and stores it locally as the one kept aside. A failed fetch is dropped
// without a retry.
void CloudSave::FetchDisplaced(std::int64_t saveId)
{
    Pelmora* client = Client();
    if (client == nullptr)
        return;
    // Another computer's progress that this one's displaced: kept aside here too.
    CloudRestore::Fetch(*client, client->GetUserId(), saveId,
                        [self = Self()](std::optional<CloudRestore::Pending> pending, const std::string&) {
                            if (CloudSave* live = self.Get(); live != nullptr && pending)
                                live->KeepAside(pending->save, "displaced");
                        });
}

void CloudSave::KeepAside(const ProgressSnapshot& snapshot, const char* reason)
{
    // There is one such entry, so a newer copy replaces the older. The fields match those
    // CloudRestore::Apply writes, and State reads both kinds.
    LocalCache::SetString(ASIDE_KEY, nlohmann::json{{"keptAt", TimeHelper::GetTimeStamp()},
                                                    {"reason", reason},
                                                    {"save", snapshot.ToText()}}
                                         .dump());
    // The copy is not progress, so its commit must not start an upload.
    mSeenCommits = App().Prefs().Commits();
}

void CloudSave::OnQuit()
{
    if (!mReady || mPending || mNewerInCloud || !Connected() || App().Prefs().InTransaction())
        return;
    // An upload still waiting for its answer counts as unsent, even if nothing has changed since.
    if (!mDirty && !mUpload)
        return;
    Pelmora* client = Client();
    const double wait = App().Config().GetDouble(QUIT_WAIT_SETTING, DEFAULT_QUIT_WAIT);
    // A new snapshot is taken even when mUpload is filled, as it also holds what changed after
    // that one. Settle time and interval do not matter here: this is the last chance before the
    // next start.
    const auto snapshot = ProgressSnapshot::Take(App().Prefs(), DeviceKeys(), ServiceNow(*client));
    const CloudUpload upload = CloudUpload::Of(*client, snapshot, mRecord.base, false);
    const auto result = upload.SendNow(*client, wait);
    if (result.outcome == CloudUpload::Outcome::Stored || result.outcome == CloudUpload::Outcome::Known)
        Uploaded(upload, result.reply);
    else
        spdlog::info("The progress was not uploaded as the game quit; it goes with the next start");
}

void CloudSave::Refresh(Done done)
{
    Pelmora* client = Client();
    if (client == nullptr || !Connected()) {
        if (done)
            done(std::string(NO_SERVER));
        return;
    }
    client->requestGet<RespCloudSaves>(
        std::string(Protocol::kListPath),
        client->ParamsFor(client->GetUserId(), {{std::string(Protocol::kInstallParam), client->InstallId()}}),
        [self = Self(), done](const RespCloudSaves& reply) {
            if (CloudSave* live = self.Get()) {
                // Cleared first, so an account without saves ends with no newest entry. A failed
                // request leaves the earlier entry in place.
                live->mNewest.reset();
                // The first entry not kept aside is taken as the newest, so this relies on the
                // list coming newest first.
                for (const auto& save : reply.list.value_or(std::vector<RespCloudSave>{}))
                    if (!save.aside) {
                        live->mNewest = save;
                        break;
                    }
            }
            if (done)
                done(std::nullopt);
        },
        [done](const std::optional<ResponseError>&) {
            if (done)
                done(std::string(NO_SERVER));
        });
}

void CloudSave::PrepareRestore(Done done)
{
    Pelmora* client = Client();
    if (client == nullptr || !Connected() || mPreparing) {
        done(std::string(NO_SERVER));
        return;
    }
    // A restore would replace the progress while a withdrawal is still open, so it is refused
    // until that is settled.
    if (client->WithdrawalWaiting()) {
        done(std::string(CASH_WAITING));
        return;
    }
    mPreparing = true;
    CloudRestore::Fetch(*client, client->GetUserId(), 0,
                        [self = Self(), done](std::optional<CloudRestore::Pending> pending, const std::string& error) {
                            // The save belongs to the signed-in account, so the progress it
                            // replaces can go up to that same account.
                            if (pending)
                                pending->keepAsideInCloud = true;
                            if (CloudSave* live = self.Get())
                                live->Prepared(std::move(pending), error, done);
                        });
}

// Restores the progress of the account a recovery code belongs to. The code is first exchanged for
// a user id, then that account's newest save is fetched. No login is needed, as the code stands in
// for it, but the clock must be synced.
void CloudSave::PrepareRecovery(const std::string& typed, Done done)
{
    Pelmora* client = Client();
    if (client == nullptr || !client->Online() || !client->timeSynced || mPreparing) {
        done(std::string(NO_SERVER));
        return;
    }
    if (client->WithdrawalWaiting()) {
        done(std::string(CASH_WAITING));
        return;
    }
    // A text that cannot be a code is turned down here, without a request.
    if (!parkfuse::net::RecoveryCode::Normalize(typed)) {
        done(std::string(WRONG_CODE));
        return;
    }
    mPreparing = true;
    auto refused = std::make_shared<std::int32_t>(0);
    client->requestGet<RespRecovery>(
        std::string(Protocol::kRecoverPath), client->ParamsFor("", {{std::string(Protocol::kCodeParam), typed}}),
        [self = Self(), done, client](const RespRecovery& reply) {
            CloudRestore::Fetch(*client, reply.userId, 0,
                                [self, done](std::optional<CloudRestore::Pending> pending, const std::string& error) {
                                    if (CloudSave* live = self.Get())
                                        live->Prepared(std::move(pending), error, done);
                                });
        },
        [self = Self(), done, refused](const std::optional<ResponseError>&) {
            // Prepared is not reached on this path, so the flag is cleared here; otherwise later
            // attempts would be turned away.
            if (CloudSave* live = self.Get())
                live->mPreparing = false;
            if (*refused == BackendCode::WrongRecoveryCode)
                done(std::string(WRONG_CODE));
            else if (*refused == BackendCode::RecoveryLimited)
                done(std::string(TOO_MANY_CODES));
            else
                done(std::string(NO_SERVER));
        },
        [refused](std::int32_t code) { *refused = code; });
}

// Common end of both Prepare methods. On success the save waits in mPending and `done` gets no
// error; on failure the game plays on and uploads as before.
void CloudSave::Prepared(std::optional<CloudRestore::Pending> pending, const std::string& error, const Done& done)
{
    mPreparing = false;
    if (!pending) {
        done(error);
        return;
    }
    mPending = std::move(pending);
    // Nothing more goes up from the progress that is about to give way.
    mReady = false;
    done(std::nullopt);
}

void CloudSave::NewRecoveryCode(std::function<void(const std::string& code, const std::string& error)> done)
{
    Pelmora* client = Client();
    if (client == nullptr || !Connected()) {
        done("", NO_SERVER);
        return;
    }
    // Keyed like every change; a lost answer is not sent again: its code was never shown, and a
    // new request makes a new one.
    client->requestGet<RespRecovery>(
        std::string(Protocol::kNewCodePath),
        client->ParamsFor(client->GetUserId(),
                          {{std::string(parkfuse::net::IdempotencyKey::kParam), client->NewRequestKey()}}),
        [done](const RespRecovery& reply) {
            // An answer without a code is treated as a failure, so the player is not shown an
            // empty one.
            if (reply.code.empty())
                done("", NO_SERVER);
            else
                done(reply.code, "");
        },
        [done](const std::optional<ResponseError>&) { done("", NO_SERVER); });
}

bool CloudSave::ApplyRestore()
{
    if (!mPending)
        return false;
    // Taken out before it is written, so one prepared save is applied at most once, even when the
    // write fails.
    const CloudRestore::Pending pending = std::move(*mPending);
    mPending.reset();
    const std::int64_t now = TimeHelper::GetTimeStamp();
    const auto replaced = CloudRestore::Apply(pending, DeviceKeys(), now);
    if (!replaced)
        return false;
    // Apply has stored a new record, and the copy in memory must follow it: the upload below uses
    // its base, which is now the id of the restored save.
    mRecord = CloudSaveRecord::Load();
    mNewest.reset();
    mNewerInCloud = false;
    // The progress that gave way is kept in the cloud too, as a save kept aside, once the login
    // holds; one of an account that is left behind stays here alone.
    if (pending.keepAsideInCloud && pending.userId.empty())
        if (Pelmora* client = Client())
            mAsideUpload = CloudUpload::Of(*client, *replaced, mRecord.base, true);
    return true;
}

// Compares this progress with the account's newest cloud save and, if the cloud's is newer,
// fetches it into mPending for ApplyRestore.
engine::Routine CloudSave::CheckAtStart(float timeout)
{
    // Without a connection the check is not marked as done, so a later call can still make it.
    if (mStartChecked || !Connected())
        co_return;
    mStartChecked = true;
    mRecord = CloudSaveRecord::Load();
    // No value means no answer yet, false a failure, true a listing. The callback shares
    // ownership, so an answer that comes after the deadline still writes to live memory.
    auto listed = std::make_shared<std::optional<bool>>();
    Refresh([listed](const std::optional<std::string>& error) { *listed = !error; });
    // One deadline covers both waits: with a timeout of 5 seconds, a listing that takes 2 leaves 3
    // for the fetch.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                 std::chrono::duration<double>(timeout));
    // Raw pointers into the frame: g++ 12 frees a shared_ptr captured inside a co_await too early.
    co_await engine::WaitUntil([got = listed.get(), deadline] {
        return got->has_value() || std::chrono::steady_clock::now() >= deadline;
    });
    // Nothing to settle when the listing failed or came too late, when there is no save, when this
    // install made it, or when this progress already grew from it.
    if (!listed->value_or(false) || !mNewest || mNewest->own || mNewest->saveId == mRecord.base)
        co_return;
    // Another computer uploaded since this one's progress grew from the cloud: the newer wins.
    if (mNewest->savedAt <= LastPlayed()) {
        spdlog::info("This game is newer than the cloud save {}; it goes up, the cloud's is kept aside",
                     mNewest->saveId);
        // The progress goes up without waiting for the interval, once Ready has run and the settle
        // time is over.
        mUploadSoon = true;
        co_return;
    }
    spdlog::info("The cloud save {} is newer than this game; it is restored, this game kept aside", mNewest->saveId);
    auto fetched = std::make_shared<std::optional<bool>>();
    Pelmora* client = Client();
    CloudRestore::Fetch(*client, client->GetUserId(), mNewest->saveId,
                        [self = Self(), fetched](std::optional<CloudRestore::Pending> pending, const std::string& error) {
                            *fetched = pending.has_value();
                            CloudSave* live = self.Get();
                            if (!pending || live == nullptr) {
                                spdlog::warn("{}", error);
                                return;
                            }
                            pending->keepAsideInCloud = true;
                            live->mPending = std::move(pending);
                        });
    co_await engine::WaitUntil([got = fetched.get(), deadline] {
        return got->has_value() || std::chrono::steady_clock::now() >= deadline;
    });
}

nlohmann::json CloudSave::State(const CloudSave* cloud)
{
    if (cloud == nullptr)
        return nullptr;
    nlohmann::json newest = nullptr;
    if (cloud->mNewest)
        newest = {{"saveId", cloud->mNewest->saveId}, {"savedAt", cloud->mNewest->savedAt},
                  {"size", cloud->mNewest->size}, {"own", cloud->mNewest->own}};
    // The progress kept aside last: when, why, and how much of it.
    nlohmann::json aside = nullptr;
    // Parsing without exceptions: missing or damaged text gives a value that is not an object, and
    // `aside` stays null.
    const auto kept = nlohmann::json::parse(LocalCache::GetString(ASIDE_KEY, ""), nullptr, false);
    if (kept.is_object()) {
        std::string why;
        const auto save = ProgressSnapshot::Parse(kept.value("save", ""), why);
        // If the wrapper can be read but the save inside cannot, the time and reason are still
        // reported, with savedAt and entries as 0.
        aside = {{"keptAt", kept.value("keptAt", std::int64_t{0})},
                 {"reason", kept.value("reason", "")},
                 {"savedAt", save ? save->savedAt : 0},
                 {"entries", save ? save->entries.size() : 0}};
    }
    return {{"ready", cloud->mReady},
            {"aside", aside},
            {"connected", cloud->Connected()},
            {"lastUploadAt", cloud->mRecord.lastUploadAt},
            {"base", cloud->mRecord.base},
            {"uploads", cloud->mUploads},
            {"uploading", cloud->mSending},
            {"waiting", cloud->mUpload.has_value() || cloud->mAsideUpload.has_value()},
            {"newerInCloud", cloud->mNewerInCloud},
            {"restoreWaiting", cloud->mPending.has_value()},
            {"newest", newest}};
}

} // namespace Vornhal
