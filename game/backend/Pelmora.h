#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "game/ads/AdsProperty.h"
#include "game/backend/DiamondOutbox.h"
#include "game/backend/PendingWithdrawal.h"
#include "game/backend/PelmoraRecords.h"
#include "game/backend/RequestEnvelope.h"
#include "game/backend/ResponseError.h"
#include "game/backend/RetrySchedule.h"
#include "game/foundation/DateTime.h"
#include "game/backend/RespUserInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vornhal {

// The game's client of the backend service, on its own long-lived object "Pelmora": the signed
// envelope of every call, the clock offset, registration and login with the service's switches,
// the player's invitation data and the server-side diamond balance, the cash-out catalogue,
// invitations, the remote ad accounts and the cross-promotion placements.
//
// Settings: `backend` (base URL; none, or `no_backend`, plays offline: no request is made),
// `request_timeout`, `backend_debug` (logs every request and reply; the key never appears).
//
// Diamond changes go through an outbox kept in the local store: they wait, in order, while
// the login is not certified or the server cannot be reached, and are sent once it can. Each
// change and each withdrawal carries an idempotency key (the install's id and a sequence
// number) and goes again under that key, re-stamped as the clock requires, until the service
// answers for sure: applied, already applied (1104), or refused for good.
class Pelmora : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "Pelmora";
    static constexpr const char* USER_ID_KEY = "dy_userid";
    static constexpr const char* REGISTER_TIME_KEY = "register_time";
    static constexpr const char* DEBUG_SETTING = "backend_debug";
    static constexpr const char* AUTO_LOGIN_SETTING = "backend_auto_login";
    // The sequence number of a change an older version sent without a key.
    static constexpr const char* SEQUENCE_PARAM = "seq";
    static constexpr const char* SHARE_TOAST = "Invitation copied to the clipboard";

    using Action = std::function<void()>;
    using OnError = std::function<void(const std::optional<ResponseError>& error)>;
    template <class T>
    using OnData = std::function<void(const T& data)>;

    // Logs every request and reply.
    static inline bool IsDebug = false;

    std::string apiHost;
    std::string appKey;
    std::int64_t timediff = 0; // seconds: service clock minus device clock

    bool HideEntrace = false;
    bool autoLogin = false;
    bool timeSynced = false;
    bool LoginCertify = false;
    bool EntrySwitch = false;
    // 1: the login reply named a newer app version; 0: it did not; -1: no reply yet.
    int versionResult = -1;
    std::string updateUrl;
    bool UserInfoLoaded = false;
    RespUserInfo UserInfo;
    DateTime RegisterTime;
    double CurrencyAmount = 0;

    std::optional<std::vector<RespProduct>> mProducts;
    // Product names in catalogue order; the main screen's exchange notices pick from them.
    std::vector<std::string> mProductNames{"$5"};
    std::optional<std::vector<RespCountry>> mCountries;
    std::optional<std::vector<AdsProperty>> mAdsConfig;
    // Placement name -> placement, in reply order (one per name).
    std::optional<std::vector<std::pair<std::string, std::shared_ptr<RespRecommend>>>> mRecommends;

    // Made on first use on its object, kept across scenes; none when no application is attached
    // or it quits.
    static Pelmora* Instance();
    // The live instance without making one.
    static Pelmora* Find();
    // Makes the client and gives it the application id and key of the configuration.
    static void _Init();
    void Init(std::string key, std::string secret);

    const std::string& GetUserId() const { return mUserId; }
    void SetUserId(std::string id) { mUserId = std::move(id); }
    // The currency of the server-side balance (the configuration's; its test code in test mode).
    std::string CurrencyKey() const;
    // False when no backend is set (offline play).
    bool Online() const { return !apiHost.empty(); }

    engine::RoutineHandle SyncTime();
    // An empty handle when an id is stored already.
    engine::RoutineHandle TryRegister();
    engine::RoutineHandle Login();
    // Time sync, registration and login; ends after at most `timeout` seconds.
    engine::Routine WaitForLogin(float timeout);
    // Whether a login (WaitForLogin) is under way.
    bool LoggingIn() const { return mLoggingIn; }
    // Tries the login again after it failed (the clock sync first, when that failed too); an
    // empty handle when there is no backend, the login holds or one is under way.
    engine::RoutineHandle Reconnect(float timeout);
    void SyncUserInfo(OnData<RespUserInfo> callback, OnError onerror);
    // One change of the diamond balance with the wallet's source label; it waits in the outbox
    // until the service has it.
    void SyncData(double value, const std::string& source);
    void QueryData(const std::string& key, std::function<void(double)> callback);

    void GetProducts(OnData<std::vector<RespProduct>> callback);
    void GetCountries(OnData<std::vector<RespCountry>> callback);
    // One withdrawal: `onsuccess` once the service has charged it (also when a resend finds it
    // done), `onerror` when it refuses it; a lost reply is sent again under the same key, so the
    // callbacks wait. Asked again with the same details while one waits (a retry, also after a
    // restart) it is the same withdrawal, and the latest caller hears its answer; other details
    // are refused at once (`onerror`, no record).
    void BuyProduct(std::int64_t productId, std::int64_t countryId, const std::string& phone,
                    const std::string& email, Action onsuccess, OnError onerror);
    bool WithdrawalWaiting() const { return mWithdrawal.has_value(); }
    void InputInitor(const std::string& fromInviteCode, Action onsuccess, OnError onerror);
    void GetAdsList();
    void GetRecommendList();
    std::shared_ptr<RespRecommend> GetRecommends(const std::optional<std::string>& place) const;
    void RecordRecommend(std::int64_t id, const std::string& op);

    // The invitation, handed to the share stand-in.
    void Share();
    void NaviteShare(const std::string& title, const std::string& content);
    static std::string ShareText(const RespUserInfo& info);

    // The diamonds the service has not counted yet (waiting changes and those not yet seen in a
    // balance reply); the wallet adds them to CurrencyAmount.
    double PendingDiamonds() const { return mOutbox.Waiting(ProgressAccount()); }
    std::size_t WaitingChanges() const { return mOutbox.Count(); }

    // The complete parameter text of a call (envelope, `map`, "sign").
    std::string BuildRequestData(const RequestParams* map, bool json) const;
    std::string GetSign(const RequestParams& map) const;
    // Device clock as Unix seconds, rounded.
    static std::int64_t GetTimestamp();

    // GET path with the built parameter text: `action(data)` on success; `onerror` with the
    // transport's record, or none when the service refused (`onrefused` then hears its code) or
    // the reply is not a JSON object. A handle that completes after the callbacks.
    template <class T>
    engine::RoutineHandle requestGet(const std::string& path, const std::string& getParam, OnData<T> action,
                                     OnError onerror, std::function<void(std::int32_t)> onrefused = {});
    // The same as a POST of `body` (the cloud-save upload).
    template <class T>
    engine::RoutineHandle requestPost(const std::string& path, const std::string& getParam, std::string body,
                                      OnData<T> action, OnError onerror,
                                      std::function<void(std::int32_t)> onrefused = {});
    // The parameter text of a call signed for `userId` (empty: none), whoever is logged in.
    std::string ParamsFor(const std::string& userId, const RequestParams& map) const
    {
        return BuildFor(userId, &map, false);
    }
    // An idempotency key of this install never handed out before (stored before it returns).
    std::string NewRequestKey() { return mOutbox.NextKey(); }
    const std::string& InstallId() const { return mOutbox.InstallId(); }

    // The driver's "backend" state of `client`; a client not started yet reads as fresh.
    static nlohmann::json State(const Pelmora* client);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    static void Emit(std::string_view name);
    engine::Routine StartRoutine_();
    std::string Params(const RequestParams& map) const { return BuildRequestData(&map, false); }
    // The account the stored progress belongs to: the one logged in, else the stored one (empty
    // before the install has one).
    std::string ProgressAccount() const;
    std::string BuildFor(const std::string& userId, const RequestParams* map, bool json) const;
    std::string Bare() const { return BuildRequestData(nullptr, false); }
    void OnLogin(const ReqLogin& reply);
    engine::Routine RegisterAndLogin();
    engine::Routine ReconnectRoutine(float timeout);
    bool LoginLate() const;
    void FlushOutbox();
    void QueryOrFlush();
    void SendFront(const DiamondOutbox::Change& change);
    void ChangeFailed(const DiamondOutbox::Change& change, bool reached);
    void ChangeRefused(const DiamondOutbox::Change& change, std::int32_t code);
    void ApplyBalance(double value, std::int64_t mark, const std::string& key);
    void SendWithdrawal();
    void WithdrawalAnswered(bool charged);
    void WithdrawalRefused(std::int32_t code);
    void StoreBalanceEstimate();
    void LoadAds();

    std::string appSecret;
    bool mConfigCredentials = false;
    std::string mUserId;
    std::optional<std::int64_t> mForcedTimestamp; // the time stamp of a resent change
    bool mTimeSyncEnded = false;
    bool mUnknownUser = false;
    bool mLoggingIn = false;
    std::chrono::steady_clock::time_point mLoginDeadline;
    engine::RoutineHandle mLoginStep;
    DiamondOutbox mOutbox;
    bool mSending = false;
    std::int64_t mSends = 0;
    RetrySchedule mChangeRetry;
    std::optional<PendingWithdrawal> mWithdrawal;
    Action mWithdrawalDone;
    OnError mWithdrawalFailed;
    bool mWithdrawing = false;
    RetrySchedule mWithdrawalRetry;
};

} // namespace Vornhal
