/*
 * Derives one connection state from the backend client and acts on its changes while the main
 * screen plays. StateOf is the single source: Describe, OnMainScreen and OnFrame all go through
 * it. OnFrame does nothing until OnMainScreen has been called once; from then on it announces a
 * return to service and counts down to the next login try.
 */
#include "game/ui/main/BackendWatch.h"

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "game/backend/BackendHost.h"
#include "game/backend/Pelmora.h"
#include "game/data/Texts.h"
#include "game/display/MessageManager.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

namespace {

constexpr float kLoginTimeout = 5;

void Notice(const char* key)
{
    if (MessageManager* messages = MessageManager::Instance())
        messages->PopNotice(key);
}

} // namespace

BackendWatch::State BackendWatch::StateOf(const Pelmora* backend)
{
    // The order decides: a certified login wins over all that follows, and a login still running
    // reads as Connecting whatever versionResult holds.
    if (backend == nullptr)
        return State::None;
    if (backend->LoginCertify)
        return backend->EntrySwitch ? State::Online : State::Closed;
    if (!backend->Online())
        return State::None;
    if (backend->LoggingIn())
        return State::Connecting;
    // A login reply that certified nothing (a blocked account) is an answer, not an outage.
    return backend->versionResult == -1 ? State::Offline : State::Closed;
}

const char* BackendWatch::StateName(State state)
{
    switch (state) {
    case State::None: return "none";
    case State::Connecting: return "connecting";
    case State::Online: return "online";
    case State::Closed: return "closed";
    case State::Offline: return "offline";
    }
    return "none";
}

std::string BackendWatch::Describe(const Pelmora* backend)
{
    const State state = StateOf(backend);
    if (state == State::None)
        return Tr("Offline play: no backend is set");
    const std::string host = BackendHost(backend->apiHost);
    switch (state) {
    case State::Online:
    case State::Closed: return TrFormat("Online: {0}", host);
    case State::Connecting: return TrFormat("Connecting: {0}", host);
    default: return TrFormat("Offline, trying again: {0}", host);
    }
}

void BackendWatch::init()
{
    mRetryInterval = static_cast<float>(App().Config().GetDouble(RETRY_SETTING, DefaultRetry));
    // Written as a negated test so that NaN falls back to the default along with zero and negative
    // values, which would otherwise retry on every frame.
    if (!(mRetryInterval > 0))
        mRetryInterval = DefaultRetry;
    mRetryIn = mRetryInterval;
}

void BackendWatch::OnMainScreen(bool sayOffline)
{
    const State state = StateOf(Pelmora::Find());
    // Only the first call takes the starting point, so a login already made by then is not
    // announced as a return.
    if (!mPlaying)
        mWasOnline = state == State::Online || state == State::Closed;
    mPlaying = true;
    // While the login is still running nothing is marked as said, so a later call can still give
    // the notice.
    if (!sayOffline || mOfflineSaid || (state != State::None && state != State::Offline))
        return;
    mOfflineSaid = true;
    spdlog::info("Playing offline: {}", state == State::None ? "no backend is set" : "the backend did not answer");
    Notice("Offline: cash-out returns when the game is online");
}

void BackendWatch::OnFrame(float dt)
{
    if (!mPlaying)
        return;
    Pelmora* backend = Pelmora::Find();
    const State state = StateOf(backend);
    const bool online = state == State::Online || state == State::Closed;
    // A move from Closed to Online is not a return, as both count as online here.
    if (online && !mWasOnline) {
        spdlog::info("The backend is back; logged in");
        if (state == State::Online)
            Notice("Back online: cash-out is open");
    }
    mWasOnline = online;
    // Past this check the backend is not null, since a null one reads as None. With an interval of
    // 30 and frames of 0.5 seconds, the 60th Offline frame in a row tries again.
    if (state != State::Offline) {
        mRetryIn = mRetryInterval;
        return;
    }
    mRetryIn -= dt;
    if (mRetryIn > 0)
        return;
    mRetryIn = mRetryInterval;
    spdlog::info("Trying the backend at {} again", BackendHost(backend->apiHost));
    backend->Reconnect(kLoginTimeout);
}

} // namespace Vornhal
