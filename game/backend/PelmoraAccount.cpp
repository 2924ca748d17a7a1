// The account: the service's clock, registering, logging in (again, after a loss), the user's
// details.
#include "game/backend/Pelmora.h"

#include "engine/app/Application.h"
#include "engine/routine/Waits.h"
#include "game/backend/AppVersion.h"
#include "game/backend/BackendCode.h"
#include "game/data/GameConfig.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/TimeHelper.h"
#include "game/persistence/CacheService.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <chrono>

namespace Vornhal {

// Both outcomes set mTimeSyncEnded, which is what WaitForLogin watches; timeSynced is set only
// when the time could be read.
engine::RoutineHandle Pelmora::SyncTime()
{
    return requestGet<ReqTime>(
        "/api/extApi/time", Bare(),
        [this](const ReqTime& reply) {
            mTimeSyncEnded = true;
            std::int64_t service = 0;
            const auto* end = reply.timestamp.data() + reply.timestamp.size();
            const auto [at, error] = std::from_chars(reply.timestamp.data(), end, service);
            // The whole text must be a number: "12a" stops early and an empty text is an error,
            // and both leave the old offset in place.
            if (error != std::errc() || at != end) {
                spdlog::warn("The backend's time \"{}\" is not a number of seconds", reply.timestamp);
                return;
            }
            // A service time of 1000 against a device time of 940 gives 60 seconds. TimeHelper
            // takes the same offset as 60000 milliseconds.
            timediff = service - GetTimestamp();
            TimeHelper::SetServerTimeDiff(timediff * 1000);
            timeSynced = true;
        },
        [this](const std::optional<ResponseError>&) { mTimeSyncEnded = true; });
}

// WaitForLogin clears mUserId, so the stored id stands in until the account is set again and
// waiting diamonds still count for it.
std::string Pelmora::ProgressAccount() const
{
    return !mUserId.empty() ? mUserId : App().Prefs().GetString(USER_ID_KEY, "");
}

// Ends with an id set, or sends a registration. It has no failure handler, so after a failed call
// the finished handle looks the same and only the missing id tells.
engine::RoutineHandle Pelmora::TryRegister()
{
    std::string id = App().Prefs().GetString(USER_ID_KEY, "");
    // A non-empty id in an active cache wins over the one in the local preferences.
    if (CacheService* cache = CacheService::Instance(); cache != nullptr && cache->IsCacheActived())
        if (auto remote = cache->GetValue(USER_ID_KEY); remote && !remote->empty())
            id = *remote;
    if (!id.empty()) {
        SetUserId(id);
        return {};
    }
    return requestGet<ReqRegister>("/api/extApi/sign/register", Bare(), [this](const ReqRegister& reply) {
        // The install's register time starts with the accepted reply, even when that reply names
        // no user.
        RegisterTime = TimeHelper::NowDate();
        App().Prefs().SetString(REGISTER_TIME_KEY, RegisterTime.ToText());
        if (!reply.userId.empty()) {
            App().Prefs().SetString(USER_ID_KEY, reply.userId);
            SetUserId(reply.userId);
        } else if (GameConfig::Instance().IsTest()) {
            SetUserId("TestUser");
        }
    }, nullptr);
}

engine::RoutineHandle Pelmora::Login()
{
    // Cleared first so an earlier refusal cannot trigger a second registration. A transport
    // failure leaves it false, since only a refusal carries a code.
    mUnknownUser = false;
    return requestGet<ReqLogin>(
        "/api/extApi/sign/user/login", Bare(), [this](const ReqLogin& reply) { OnLogin(reply); }, nullptr,
        [this](std::int32_t code) { mUnknownUser = code == BackendCode::UnknownUser; });
}

void Pelmora::OnLogin(const ReqLogin& reply)
{
    HideEntrace = reply.inBlackList;
    if (!reply.userId.empty()) {
        App().Prefs().SetString(USER_ID_KEY, reply.userId);
        if (CacheService* cache = CacheService::Instance())
            cache->UpdateValue(USER_ID_KEY, reply.userId);
    }
    // 1 only when the named version is strictly newer; an equal, older or empty one gives 0.
    versionResult =
        !reply.forceVersion.empty() && AppVersion::Compare(reply.forceVersion, AppVersion::Current()) > 0 ? 1 : 0;
    updateUrl = reply.updateUrl;
    // Must come before the calls below, because SyncUserInfo returns at once without it. A
    // blacklisted user therefore gets a login reply but no certified login.
    LoginCertify = !HideEntrace;
    EntrySwitch = !reply.isCloseGlobalDraw;
    spdlog::info("EntrySwitch:{}", EntrySwitch ? "True" : "False");
    // Changes earned before the install had an account are this one's.
    mOutbox.Claim(mUserId);
    SyncUserInfo(nullptr, nullptr);
    QueryData(CurrencyKey(), nullptr);
    GetProducts(nullptr);
    GetCountries(nullptr);
    FlushOutbox();
    SendWithdrawal(); // one a kill or a lost reply left waiting
}

// Does not start the clock sync itself: StartRoutine_ or ReconnectRoutine must have done so, or
// this waits until the deadline.
engine::Routine Pelmora::WaitForLogin(float timeout)
{
    // A login again (the game started over on another account) holds nothing back until it answers.
    mUserId.clear();
    LoginCertify = false;
    if (!Online())
        co_return;
    mLoggingIn = true;
    // Clears the flag on every way out, also when the routine is dropped halfway; left set, it
    // would make Reconnect refuse from then on.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{mLoggingIn};
    // Network waits are bounded in real time: a headless run may spin its frames far faster.
    mLoginDeadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                             std::chrono::duration<double>(timeout));
    // A failed sync ends the wait early, without using up the rest of the timeout.
    co_await engine::WaitUntil([this] { return timeSynced || mTimeSyncEnded || LoginLate(); });
    if (!timeSynced) {
        spdlog::warn("The backend's clock did not answer; playing without a login");
        co_return;
    }
    co_await RegisterAndLogin();
    // The second attempt shares the first one's deadline, so the total wait does not grow.
    if (mUnknownUser && !LoginLate()) {
        // The service lost the account (its database was reset): make a new one, once.
        spdlog::warn("The backend does not know the stored account; registering again");
        App().Prefs().Delete(USER_ID_KEY);
        mUserId.clear();
        co_await RegisterAndLogin();
    }
    if (versionResult == -1)
        spdlog::warn("The backend login did not succeed within {} s", timeout);
}

engine::RoutineHandle Pelmora::Reconnect(float timeout)
{
    // An empty handle means nothing was started, so repeated calls cannot run two logins side by
    // side.
    if (!Online() || LoginCertify || mLoggingIn)
        return {};
    return StartRoutine(ReconnectRoutine(timeout));
}

engine::Routine Pelmora::ReconnectRoutine(float timeout)
{
    if (!timeSynced) {
        // Reset before the new sync; the old failure would otherwise end WaitForLogin's clock wait
        // at once.
        mTimeSyncEnded = false;
        SyncTime();
    }
    co_await WaitForLogin(timeout);
    // Fetches the placements only if no earlier attempt has filled them.
    if (LoginCertify && !mRecommends)
        GetRecommendList();
}

bool Pelmora::LoginLate() const
{
    return std::chrono::steady_clock::now() >= mLoginDeadline;
}

engine::Routine Pelmora::RegisterAndLogin()
{
    mLoginStep = TryRegister();
    // With a stored id there is no request and the handle is already done, so the login goes out a
    // frame later.
    if (mLoginStep.IsDone())
        co_await engine::WaitNextFrame();
    co_await engine::WaitUntil([this] { return mLoginStep.IsDone() || LoginLate(); });
    // Past the deadline no login is sent, but an id obtained by then stays stored for the next
    // attempt.
    if (LoginLate())
        co_return;
    mLoginStep = Login();
    co_await engine::WaitUntil([this] { return mLoginStep.IsDone() || LoginLate(); });
}

void Pelmora::SyncUserInfo(OnData<RespUserInfo> callback, OnError onerror)
{
    // Without a certified login neither callback runs and no event is sent, so a caller must not
    // wait for an answer.
    if (!LoginCertify)
        return;
    requestGet<RespUserInfo>(
        "/api/extApi/h5/userInfo", Bare(),
        [this, callback](const RespUserInfo& reply) {
            UserInfo = reply;
            UserInfoLoaded = true;
            // Runs after UserInfo is stored and before the events, so the caller acts ahead of the
            // listeners.
            if (callback)
                callback(UserInfo);
            Emit(NoticeEvent::PelmoraUserInfo);
            Emit(NoticeEvent::AssistantUpdate);
        },
        [onerror](const std::optional<ResponseError>& error) {
            if (onerror)
                onerror(error);
            // Listeners hear of a failure too, with UserInfo unchanged; UserInfoLoaded tells
            // whether any details ever arrived.
            Emit(NoticeEvent::PelmoraUserInfo);
        });
}

} // namespace Vornhal
