#include "game/backend/Pelmora.h"

#include "engine/app/Application.h"
#include "engine/net/CloudSaveProtocol.h"
#include "engine/net/IdempotencyKey.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "game/backend/AppVersion.h"
#include "game/backend/BackendCode.h"
#include "game/backend/HttpHelper.h"
#include "game/data/GameConfig.h"
#include "game/data/Types.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/SingletonHost.h"
#include "game/foundation/TimeHelper.h"
#include "game/persistence/CacheService.h"
#include "game/persistence/LocalCache.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <charconv>
#include <chrono>
#include <cmath>

namespace Vornhal {

namespace {

engine::Handle<Pelmora> gInstance;

void Emit(std::string_view name)
{
    if (NotificationCenter* center = NotificationCenter::Instance())
        center->Emit(name);
}

} // namespace

Pelmora* Pelmora::Find()
{
    Pelmora* live = gInstance.Get();
    return live != nullptr && !live->IsDestroying() ? live : nullptr;
}

Pelmora* Pelmora::Instance()
{
    if (Pelmora* live = Find())
        return live;
    engine::Application* app = SingletonHost::App();
    if (app == nullptr || app->Quitting())
        return nullptr;
    auto& object = app->Objects().CreateObject(OBJECT_NAME);
    object.KeepAcrossScenes();
    Pelmora& made = object.AddComponent<Pelmora>();
    gInstance = &made;
    return &made;
}

void Pelmora::_Init()
{
    // The configuration is read when the client starts, in the first frame: by then every
    // loader of the configuration is in place.
    if (Pelmora* client = Instance())
        client->mConfigCredentials = true;
}

void Pelmora::Init(std::string key, std::string secret)
{
    appKey = std::move(key);
    appSecret = std::move(secret);
}

void Pelmora::OnCreated()
{
    const auto& settings = App().Config();
    if (!settings.GetBool("no_backend", false)) {
        apiHost = settings.Get("backend");
        while (!apiHost.empty() && apiHost.back() == '/')
            apiHost.pop_back();
    }
    IsDebug = settings.GetBool(DEBUG_SETTING, false);
    HttpHelper::IsDebug = IsDebug;
    autoLogin = settings.GetBool(AUTO_LOGIN_SETTING, false);
    RegisterTime = TimeHelper::NowDate();
    mOutbox.Load();
    mWithdrawal = PendingWithdrawal::Load();
}

void Pelmora::OnStart()
{
    if (mConfigCredentials) {
        const GameConfig& config = GameConfig::Instance();
        Init(config.PelmoraAppId, config.PelmoraKey);
    }
    // Until the service answers, its balance is the last one seen: the stored balance without
    // the changes still waiting.
    CurrencyAmount = LocalCache::GetDouble(CurrencyKey(), 0) - mOutbox.Waiting();
    StartRoutine(StartRoutine_());
}

engine::Routine Pelmora::StartRoutine_()
{
    co_await engine::WaitNextFrame();
    co_await SyncTime();
    const std::string stored = App().Prefs().GetString(REGISTER_TIME_KEY, TimeHelper::NowDate().ToText());
    RegisterTime = DateTime::Parse(stored).value_or(TimeHelper::NowDate());
    GetAdsList();
    GetRecommendList();
    if (autoLogin)
        co_await WaitForLogin(5);
}

std::string Pelmora::CurrencyKey() const
{
    return GameConfig::Instance().PelmoraCurrency;
}

std::int64_t Pelmora::GetTimestamp()
{
    engine::Application* app = SingletonHost::App();
    return RequestEnvelope::Timestamp(app != nullptr ? app->Wall().Now() : std::chrono::system_clock::now());
}

std::string Pelmora::GetSign(const RequestParams& map) const
{
    return RequestEnvelope::GetSign(map, appSecret);
}

std::string Pelmora::BuildRequestData(const RequestParams* map, bool json) const
{
    return BuildFor(mUserId, map, json);
}

std::string Pelmora::BuildFor(const std::string& userId, const RequestParams* map, bool json) const
{
    RequestEnvelope envelope;
    envelope.timestamp = mForcedTimestamp.value_or(GetTimestamp() + timediff);
    envelope.appKey = appKey;
    envelope.version = AppVersion::Current();
    if (!userId.empty())
        envelope.userId = userId;
    return envelope.Build(map, json, appSecret);
}

namespace {

// What a debug log may show of a reply: never a recovery code, and a save only by its size.
std::string LoggedReply(const std::string& path, const std::string& body)
{
    using Protocol = parkfuse::net::CloudSaveProtocol;
    if (path == Protocol::kNewCodePath)
        return "(a recovery code, not logged)";
    if (path == Protocol::kFetchPath)
        return "(a save of " + std::to_string(body.size()) + " bytes)";
    return body;
}

// The reply handler of every call: decodes the container and makes the one callback.
template <class T>
HttpHelper::Action ReplyHandler(const std::string& path, Pelmora::OnData<T> action, Pelmora::OnError onerror,
                                std::function<void(std::int32_t)> onrefused)
{
    return [path, action, onerror, onrefused](const std::string& body) {
        ReqContainer<T> container;
        const auto parsed = nlohmann::json::parse(body, nullptr, false);
        if (parsed.is_discarded() || !ReadContainer(parsed, container)) {
            spdlog::warn("The backend's reply to {} is not a JSON object", path);
            if (onerror)
                onerror(std::nullopt);
            return;
        }
        if (container.code != 0) {
            if (Pelmora::IsDebug)
                spdlog::warn("Refused: {}, {}", path, body);
            if (onrefused)
                onrefused(container.code);
            if (onerror)
                onerror(std::nullopt);
            return;
        }
        if (Pelmora::IsDebug)
            spdlog::info("Succeeded: {}, {}", path, LoggedReply(path, body));
        if (action)
            action(container.data);
    };
}

HttpHelper::OnError TransportError(const Pelmora::OnError& onerror)
{
    if (!onerror)
        return {};
    return [onerror](const ResponseError& error) { onerror(error); };
}

} // namespace

template <class T>
engine::RoutineHandle Pelmora::requestGet(const std::string& path, const std::string& getParam, OnData<T> action,
                                          OnError onerror, std::function<void(std::int32_t)> onrefused)
{
    if (IsDebug)
        spdlog::info("GET request: {}, {}", path, RequestEnvelope::Redacted(getParam));
    if (!Online()) {
        if (onerror)
            onerror(ResponseError(static_cast<std::int64_t>(NetErrorCode::NetworkError), "no backend"));
        return {};
    }
    return StartRoutine(HttpHelper::RequestGet(apiHost + path + "?" + getParam,
                                               ReplyHandler<T>(path, action, onerror, onrefused),
                                               TransportError(onerror)));
}

template <class T>
engine::RoutineHandle Pelmora::requestPost(const std::string& path, const std::string& getParam, std::string body,
                                           OnData<T> action, OnError onerror,
                                           std::function<void(std::int32_t)> onrefused)
{
    if (IsDebug)
        spdlog::info("POST request: {}, {} ({} bytes)", path, RequestEnvelope::Redacted(getParam), body.size());
    if (!Online()) {
        if (onerror)
            onerror(ResponseError(static_cast<std::int64_t>(NetErrorCode::NetworkError), "no backend"));
        return {};
    }
    return StartRoutine(HttpHelper::RequestPost(apiHost + path + "?" + getParam, std::move(body),
                                                ReplyHandler<T>(path, action, onerror, onrefused),
                                                TransportError(onerror)));
}

template engine::RoutineHandle Pelmora::requestGet<ReqTime>(const std::string&, const std::string&, OnData<ReqTime>,
                                                            OnError, std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestGet<ReqRegister>(const std::string&, const std::string&,
                                                                OnData<ReqRegister>, OnError,
                                                                std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestGet<ReqLogin>(const std::string&, const std::string&, OnData<ReqLogin>,
                                                             OnError, std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestGet<RespUserInfo>(const std::string&, const std::string&,
                                                                 OnData<RespUserInfo>, OnError,
                                                                 std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestGet<ReqQuery>(const std::string&, const std::string&, OnData<ReqQuery>,
                                                             OnError, std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestGet<ReqEmpty>(const std::string&, const std::string&, OnData<ReqEmpty>,
                                                             OnError, std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestGet<ReqProducts>(const std::string&, const std::string&,
                                                                OnData<ReqProducts>, OnError,
                                                                std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestGet<RespCountries>(const std::string&, const std::string&,
                                                                  OnData<RespCountries>, OnError,
                                                                  std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestGet<RespAdsList>(const std::string&, const std::string&,
                                                                OnData<RespAdsList>, OnError,
                                                                std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestGet<RespRecommendList>(const std::string&, const std::string&,
                                                                      OnData<RespRecommendList>, OnError,
                                                                      std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestGet<RespCloudSave>(const std::string&, const std::string&,
                                                                  OnData<RespCloudSave>, OnError,
                                                                  std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestGet<RespCloudSaves>(const std::string&, const std::string&,
                                                                   OnData<RespCloudSaves>, OnError,
                                                                   std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestGet<RespRecovery>(const std::string&, const std::string&,
                                                                 OnData<RespRecovery>, OnError,
                                                                 std::function<void(std::int32_t)>);
template engine::RoutineHandle Pelmora::requestPost<RespCloudSave>(const std::string&, const std::string&, std::string,
                                                                   OnData<RespCloudSave>, OnError,
                                                                   std::function<void(std::int32_t)>);

engine::RoutineHandle Pelmora::SyncTime()
{
    return requestGet<ReqTime>(
        "/api/extApi/time", Bare(),
        [this](const ReqTime& reply) {
            mTimeSyncEnded = true;
            std::int64_t service = 0;
            const auto* end = reply.timestamp.data() + reply.timestamp.size();
            const auto [at, error] = std::from_chars(reply.timestamp.data(), end, service);
            if (error != std::errc() || at != end) {
                spdlog::warn("The backend's time \"{}\" is not a number of seconds", reply.timestamp);
                return;
            }
            timediff = service - GetTimestamp();
            TimeHelper::SetServerTimeDiff(timediff * 1000);
            timeSynced = true;
        },
        [this](const std::optional<ResponseError>&) { mTimeSyncEnded = true; });
}

engine::RoutineHandle Pelmora::TryRegister()
{
    std::string id = App().Prefs().GetString(USER_ID_KEY, "");
    if (CacheService* cache = CacheService::Instance(); cache != nullptr && cache->IsCacheActived())
        if (auto remote = cache->GetValue(USER_ID_KEY); remote && !remote->empty())
            id = *remote;
    if (!id.empty()) {
        SetUserId(id);
        return {};
    }
    return requestGet<ReqRegister>("/api/extApi/sign/register", Bare(), [this](const ReqRegister& reply) {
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
    versionResult =
        !reply.forceVersion.empty() && AppVersion::Compare(reply.forceVersion, AppVersion::Current()) > 0 ? 1 : 0;
    updateUrl = reply.updateUrl;
    LoginCertify = !HideEntrace;
    EntrySwitch = !reply.isCloseGlobalDraw;
    spdlog::info("EntrySwitch:{}", EntrySwitch ? "True" : "False");
    SyncUserInfo(nullptr, nullptr);
    QueryData(CurrencyKey(), nullptr);
    GetProducts(nullptr);
    GetCountries(nullptr);
    FlushOutbox();
    SendWithdrawal(); // one a kill or a lost reply left waiting
}

engine::Routine Pelmora::WaitForLogin(float timeout)
{
    // A login again (the game started over on another account) holds nothing back until it answers.
    mUserId.clear();
    LoginCertify = false;
    if (!Online())
        co_return;
    mLoggingIn = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{mLoggingIn};
    // Network waits are bounded in real time: a headless run may spin its frames far faster.
    mLoginDeadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                             std::chrono::duration<double>(timeout));
    co_await engine::WaitUntil([this] { return timeSynced || mTimeSyncEnded || LoginLate(); });
    if (!timeSynced) {
        spdlog::warn("The backend's clock did not answer; playing without a login");
        co_return;
    }
    co_await RegisterAndLogin();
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
    if (!Online() || LoginCertify || mLoggingIn)
        return {};
    return StartRoutine(ReconnectRoutine(timeout));
}

engine::Routine Pelmora::ReconnectRoutine(float timeout)
{
    if (!timeSynced) {
        mTimeSyncEnded = false;
        SyncTime();
    }
    co_await WaitForLogin(timeout);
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
    if (mLoginStep.IsDone())
        co_await engine::WaitNextFrame();
    co_await engine::WaitUntil([this] { return mLoginStep.IsDone() || LoginLate(); });
    if (LoginLate())
        co_return;
    mLoginStep = Login();
    co_await engine::WaitUntil([this] { return mLoginStep.IsDone() || LoginLate(); });
}

void Pelmora::SyncUserInfo(OnData<RespUserInfo> callback, OnError onerror)
{
    if (!LoginCertify)
        return;
    requestGet<RespUserInfo>(
        "/api/extApi/h5/userInfo", Bare(),
        [this, callback](const RespUserInfo& reply) {
            UserInfo = reply;
            UserInfoLoaded = true;
            if (callback)
                callback(UserInfo);
            Emit(NoticeEvent::PelmoraUserInfo);
            Emit(NoticeEvent::AssistantUpdate);
        },
        [onerror](const std::optional<ResponseError>& error) {
            if (onerror)
                onerror(error);
            Emit(NoticeEvent::PelmoraUserInfo);
        });
}

void Pelmora::QueryData(const std::string& key, std::function<void(double)> callback)
{
    if (!LoginCertify)
        return;
    // A balance may already hold a change whose confirmation has not come: such a reply is
    // not shown, and the query after the last confirmation brings the balance.
    const std::int64_t mark = mOutbox.QueryMark();
    const bool settled = !mSending;
    const std::int64_t sends = mSends;
    requestGet<ReqQuery>(
        "/api/extApi/sign/user/data/query", Params({{"dataKey", key}}),
        [this, key, callback, mark, settled, sends](const ReqQuery& reply) {
            if (callback)
                callback(reply.value);
            if (settled && sends == mSends)
                ApplyBalance(reply.value, mark, key);
        },
        nullptr);
}

void Pelmora::ApplyBalance(double value, std::int64_t mark, const std::string& key)
{
    if (key != CurrencyKey()) {
        CurrencyAmount = value;
        LocalCache::SetDouble(key, value);
        Emit(NoticeEvent::DiamondUpdate);
        return;
    }
    // A reply to a query sent before one that has answered already is older than what shows.
    if (!mOutbox.BalanceAnswered(mark))
        return;
    CurrencyAmount = value;
    StoreBalanceEstimate();
    Emit(NoticeEvent::DiamondUpdate);
}

void Pelmora::StoreBalanceEstimate()
{
    // What the player owns: the service's balance and what it has not counted yet, so an
    // offline start shows the same.
    LocalCache::SetDouble(CurrencyKey(), CurrencyAmount + mOutbox.Waiting());
}

void Pelmora::SyncData(double value, const std::string& source)
{
    if (!std::isfinite(value)) {
        spdlog::error("A diamond change that is not a number was not sent ({})", source);
        return;
    }
    mOutbox.Add(value, source);
    // Sent only once the entry is stored with the rest of its action: a change the device lost
    // in a kill never reaches the server.
    LocalCache::AfterCommit([this] { FlushOutbox(); });
}

void Pelmora::FlushOutbox()
{
    if (mSending || !LoginCertify || !Online())
        return;
    if (const DiamondOutbox::Change* front = mOutbox.Front())
        SendFront(*front);
}

void Pelmora::SendFront(const DiamondOutbox::Change& change)
{
    mSending = true;
    ++mSends;
    const std::int64_t now = GetTimestamp() + timediff;
    const bool repeat = RetrySchedule::Repeats(change.sentAt, now);
    std::string key = change.key;
    if (key.empty() && !repeat) {
        // An older version sent it without a key, and its query can no longer be repeated.
        spdlog::warn("Diamond change {} ({}) is sent again under a key; a send without one may have arrived",
                     change.value, change.source);
        key = mOutbox.AssignKey(change.seq);
    }
    const std::int64_t stamp = RetrySchedule::Stamp(change.sentAt, now);
    // Stored before it leaves: a resend after a kill then carries the same key (and, soon
    // after, is the same query).
    mOutbox.MarkSent(change.seq, stamp);
    RequestParams map = {{"dataKey", CurrencyKey()},
                         {"value", std::fabs(change.value)},
                         {"source", change.source},
                         {"type", std::string(change.value > 0 ? "increase" : "decrease")}};
    if (key.empty())
        map.emplace_back(SEQUENCE_PARAM, change.seq); // the older version's query, repeated exactly
    else
        map.emplace_back(std::string(parkfuse::net::IdempotencyKey::kParam), key);
    mForcedTimestamp = stamp;
    const std::string params = Params(map);
    mForcedTimestamp.reset();
    const DiamondOutbox::Change sent = change;
    auto refused = std::make_shared<std::optional<std::int32_t>>();
    requestGet<ReqQuery>(
        "/api/extApi/sign/user/data/change", params,
        [this, sent](const ReqQuery&) {
            mSending = false;
            mChangeRetry.Answered();
            mOutbox.Delivered(sent.seq);
            QueryOrFlush();
        },
        [this, sent, refused](const std::optional<ResponseError>& error) {
            mSending = false;
            if (!error && *refused)
                ChangeRefused(sent, **refused);
            else
                ChangeFailed(sent, error.has_value());
        },
        [refused](std::int32_t code) { *refused = code; });
}

void Pelmora::ChangeFailed(const DiamondOutbox::Change& change, bool transport)
{
    if (IsDebug)
        spdlog::info("Diamond change {} ({}) waits: {}", change.value, change.source,
                     transport ? "the backend cannot be reached" : "the reply cannot be read");
    mChangeRetry.Failed();
}

void Pelmora::ChangeRefused(const DiamondOutbox::Change& change, std::int32_t code)
{
    if (code == BackendCode::Replayed) {
        // Its key (or its signed query) was served before: the first send arrived.
        mChangeRetry.Answered();
        mOutbox.Delivered(change.seq);
        QueryOrFlush();
        return;
    }
    if (code == BackendCode::StaleTimestamp) {
        // Our clock is off from the service's: the same key, stamped afresh after a new time sync.
        mOutbox.MarkSent(change.seq, 0);
        SyncTime();
        ChangeFailed(change, false);
        return;
    }
    if (BackendCode::Passing(code)) {
        ChangeFailed(change, false);
        return;
    }
    spdlog::warn("The backend refused the diamond change {} ({}) with code {}; it is dropped", change.value,
                 change.source, code);
    mChangeRetry.Answered();
    mOutbox.Dropped(change.seq);
    QueryOrFlush();
}

void Pelmora::QueryOrFlush()
{
    // The balance is read once the changes are through; until then they count as waiting.
    if (mOutbox.Count() == 0)
        QueryData(CurrencyKey(), nullptr);
    else
        FlushOutbox();
}

void Pelmora::OnFrame(float dt)
{
    if (!mSending && mChangeRetry.Tick(dt))
        FlushOutbox();
    if (!mWithdrawing && mWithdrawalRetry.Tick(dt))
        SendWithdrawal();
}

nlohmann::json Pelmora::State(const Pelmora* client)
{
    if (client == nullptr)
        return {{"loginCertify", false}, {"entrySwitch", false}, {"userId", ""}, {"versionResult", -1},
                {"currencyAmount", 0.0}, {"waitingChanges", 0}, {"withdrawalWaiting", false}};
    return {{"loginCertify", client->LoginCertify},
            {"entrySwitch", client->EntrySwitch},
            {"userId", client->GetUserId()},
            {"versionResult", client->versionResult},
            {"currencyAmount", client->CurrencyAmount},
            {"waitingChanges", client->WaitingChanges()},
            {"withdrawalWaiting", client->WithdrawalWaiting()}};
}

} // namespace Vornhal
