#pragma once

#include "game/foundation/Singleton.h"

#include <string>

namespace Vornhal {

class Pelmora;

// Watches the backend for the player during play: tells once a run that the game plays
// offline, tries the login again every `backend_retry` seconds (default 30) while a backend
// is set but could not be reached, and says so when it comes back. The main screen and the
// settings panel read its state.
class BackendWatch : public Singleton<BackendWatch> {
public:
    static constexpr const char* RETRY_SETTING = "backend_retry";
    static constexpr float DefaultRetry = 30;

    enum class State { None, Connecting, Online, Closed, Offline };
    // None: no backend is set; Closed: logged in, but the service keeps its cash-out closed.
    static State StateOf(const Pelmora* backend);
    static const char* StateName(State state);
    // The settings panel's line: the state and the address, in the player's language.
    static std::string Describe(const Pelmora* backend);

    // The main screen plays (from its start, or once the tutorial is over with `sayOffline`):
    // the offline notice, once a run, and the retries.
    void OnMainScreen(bool sayOffline);
    float RetryIn() const { return mRetryIn; }

protected:
    void init() override;
    void OnFrame(float dt) override;

private:
    float mRetryInterval = DefaultRetry;
    float mRetryIn = DefaultRetry;
    bool mPlaying = false;
    bool mOfflineSaid = false;
    bool mWasOnline = false;
};

} // namespace Vornhal
