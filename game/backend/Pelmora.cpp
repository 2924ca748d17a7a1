/*
 * Signs and sends the backend calls, sorts each answer into success, refusal or transport failure,
 * and runs the client from its creation through its frame updates. A call's parameters go through
 * BuildFor into requestGet or requestPost, and the answer comes back through ReplyHandler or
 * TransportError. OnCreated reads the settings and restores the unsent diamond changes and
 * withdrawal. OnStart then sets the credentials and starts the opening sequence, where the clock
 * sync comes first because the login waits for it. OnFrame drives the resends.
 */
#include "game/backend/Pelmora.h"

#include "engine/app/Application.h"
#include "engine/net/CloudSaveProtocol.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "game/backend/AppVersion.h"
#include "game/backend/HttpHelper.h"
#include "game/data/GameConfig.h"
#include "game/foundation/NotificationCenter.h"
#include "game/foundation/SingletonHost.h"
#include "game/foundation/TimeHelper.h"
#include "game/persistence/LocalCache.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <chrono>

namespace Vornhal {

namespace {

// Set in Instance() alone and read through Find(), which also treats a client being destroyed as
// absent.
engine::Handle<Pelmora> gInstance;

} // namespace

// Without a notification center the event is dropped, not kept for later.
void Pelmora::Emit(std::string_view name)
{
    if (NotificationCenter* center = NotificationCenter::Instance())
        center->Emit(name);
}

Pelmora* Pelmora::Find()
{
    Pelmora* live = gInstance.Get();
    return live != nullptr && !live->IsDestroying() ? live : nullptr;
}

// While an old client is being destroyed, Find() returns null, so a new one is made unless the
// application is quitting. Callers must handle null.
Pelmora* Pelmora::Instance()
{
    if (Pelmora* live = Find())
        return live;
    engine::Application* app = SingletonHost::App();
    // Teardown code may still ask for the client; making an object then would add to a tree that
    // is going away.
    if (app == nullptr || app->Quitting())
        return nullptr;
    auto& object = app->Objects().CreateObject(OBJECT_NAME);
    object.KeepAcrossScenes();
    Pelmora& made = object.AddComponent<Pelmora>();
    gInstance = &made;
    return &made;
}

// Leaves a flag that OnStart acts on. A client first made by a plain Instance() call, without
// this, keeps whatever Init() gave it.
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
    // `no_backend` wins over `backend`: apiHost stays empty, Online() is false and the request
    // methods send nothing.
    if (!settings.GetBool("no_backend", false)) {
        apiHost = settings.Get("backend");
        // Call paths begin with a slash, so "host//" is cut to "host" to avoid a doubled one in
        // the joined URL.
        while (!apiHost.empty() && apiHost.back() == '/')
            apiHost.pop_back();
    }
    IsDebug = settings.GetBool(DEBUG_SETTING, false);
    // One setting drives both flags, so the transport's failure log goes on and off with this
    // client's.
    HttpHelper::IsDebug = IsDebug;
    autoLogin = settings.GetBool(AUTO_LOGIN_SETTING, false);
    RegisterTime = TimeHelper::NowDate();
    // Loaded here because OnStart already subtracts the waiting changes from the balance.
    mOutbox.Load();
    mWithdrawal = PendingWithdrawal::Load();
}

// With a stored balance of 12 and waiting changes of 2, CurrencyAmount starts at 10; the wallet
// adds PendingDiamonds() and shows 12 again. Credentials are set before the routine starts, since
// its first call is already signed.
void Pelmora::OnStart()
{
    if (mConfigCredentials) {
        const GameConfig& config = GameConfig::Instance();
        Init(config.PelmoraAppId, config.PelmoraKey);
    }
    // Until the service answers, its balance is the last one seen: the stored balance without
    // the changes still waiting.
    CurrencyAmount = LocalCache::GetDouble(CurrencyKey(), 0) - mOutbox.Waiting(ProgressAccount());
    StartRoutine(StartRoutine_());
}

engine::Routine Pelmora::StartRoutine_()
{
    co_await engine::WaitNextFrame();
    // Waits for the call to end, whether it succeeded or not, so the calls below are stamped with
    // the corrected clock when there is one.
    co_await SyncTime();
    // A missing or unreadable time counts as now. Nothing is written back here; TryRegister stores
    // the time when the install registers.
    const std::string stored = App().Prefs().GetString(REGISTER_TIME_KEY, TimeHelper::NowDate().ToText());
    RegisterTime = DateTime::Parse(stored).value_or(TimeHelper::NowDate());
    // Neither list is awaited, so both load alongside the login and cannot delay it.
    GetAdsList();
    GetRecommendList();
    // The five seconds count from here, not from the start of the clock sync. That sync has ended
    // by now, so the login's wait for the clock is settled at once.
    if (autoLogin)
        co_await WaitForLogin(5);
}

std::string Pelmora::CurrencyKey() const
{
    return GameConfig::Instance().PelmoraCurrency;
}

// Uses the application's wall clock when one is attached, else the system clock. The service
// offset is not included; BuildFor adds it.
std::int64_t Pelmora::GetTimestamp()
{
    engine::Application* app = SingletonHost::App();
    return RequestEnvelope::Timestamp(app != nullptr ? app->Wall().Now() : std::chrono::system_clock::now());
}

std::string Pelmora::GetSign(const RequestParams& map) const
{
    return RequestEnvelope::GetSign(map, appSecret);
}

// Signs for the user set at this moment, so text built before an account change still names the
// old user.
std::string Pelmora::BuildRequestData(const RequestParams* map, bool json) const
{
    return BuildFor(mUserId, map, json);
}

// The one place where envelopes are filled; the user is a parameter so that ParamsFor can sign for
// an account other than the one logged in.
std::string Pelmora::BuildFor(const std::string& userId, const RequestParams* map, bool json) const
{
    RequestEnvelope envelope;
    // A device clock of 940 with a timediff of 60 is stamped 1000. A forced stamp is used as it
    // stands, with no offset added, so it must already be in service time.
    envelope.timestamp = mForcedTimestamp.value_or(GetTimestamp() + timediff);
    envelope.appKey = appKey;
    envelope.version = AppVersion::Current();
    // Before registration there is no id, and the field is left unset instead of being sent empty.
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
    // Captures copies, because the reply arrives frames after the caller's arguments are gone.
    return [path, action, onerror, onrefused](const std::string& body) {
        ReqContainer<T> container;
        // With exceptions turned off, malformed text gives a discarded value, which the next test
        // turns into an ordinary failure.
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
            // Called before `onerror`, so state set from the code, such as mUnknownUser, is in
            // place when the general failure handler runs.
            if (onrefused)
                onrefused(container.code);
            // An empty record tells the caller that the service answered; a transport failure
            // carries a ResponseError instead.
            if (onerror)
                onerror(std::nullopt);
            return;
        }
        if (Pelmora::IsDebug)
            spdlog::info("Succeeded: {}, {}", path, LoggedReply(path, body));
        // The data belongs to this local container, so a callback that needs it later must copy
        // it.
        if (action)
            action(container.data);
    };
}

// Adapts the transport's plain error to the optional one callers take. An empty handler stays
// empty, which HttpHelper accepts, instead of becoming a wrapper that calls nothing.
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
    // Logged before the offline test, so a debug log also shows calls that were never sent.
    if (IsDebug)
        spdlog::info("GET request: {}, {}", path, RequestEnvelope::Redacted(getParam));
    if (!Online()) {
        // Offline, `onerror` runs before this method returns, so a caller must set up its own
        // state before the call.
        if (onerror)
            onerror(ResponseError(static_cast<std::int64_t>(NetErrorCode::NetworkError), "no backend"));
        return {};
    }
    // The routine is hosted on this component: once the client is gone no callback runs, which
    // lets callers capture `this`.
    return StartRoutine(HttpHelper::RequestGet(apiHost + path + "?" + getParam,
                                               ReplyHandler<T>(path, action, onerror, onrefused),
                                               TransportError(onerror)));
}

// The signed parameters still travel in the query string and the body is sent as given. Only the
// body's size is logged.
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

// The template bodies are in this source file, so other sources link only against the types listed
// here. A call with a new reply type needs its own line.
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
// The POST form exists for this one reply type; another needs a line of its own.
template engine::RoutineHandle Pelmora::requestPost<RespCloudSave>(const std::string&, const std::string&, std::string,
                                                                   OnData<RespCloudSave>, OnError,
                                                                   std::function<void(std::int32_t)>);

void Pelmora::OnFrame(float dt)
{
    // The retry timer stands still while a send is under way, so a change is not sent twice at
    // once by this path.
    if (!mSending && mChangeRetry.Tick(dt))
        FlushOutbox();
    // Has its own schedule and flag, so a withdrawal that keeps failing does not hold up the
    // diamond changes.
    if (!mWithdrawing && mWithdrawalRetry.Tick(dt))
        SendWithdrawal();
}

// Both branches must list the same keys, so a reader need not know whether the client exists. The
// null values equal a new client's defaults, including -1 for no login reply yet.
nlohmann::json Pelmora::State(const Pelmora* client)
{
    if (client == nullptr)
        return {{"loginCertify", false}, {"entrySwitch", false}, {"userId", ""}, {"versionResult", -1},
                {"currencyAmount", 0.0}, {"waitingChanges", 0}, {"withdrawalWaiting", false}};
    // `waitingChanges` counts entries in the outbox, not diamonds.
    return {{"loginCertify", client->LoginCertify},
            {"entrySwitch", client->EntrySwitch},
            {"userId", client->GetUserId()},
            {"versionResult", client->versionResult},
            {"currencyAmount", client->CurrencyAmount},
            {"waitingChanges", client->WaitingChanges()},
            {"withdrawalWaiting", client->WithdrawalWaiting()}};
}

} // namespace Vornhal
