#pragma once

namespace engine {

// ALSA, which SDL loads to look for a sound card, prints its own errors on standard error
// ("ALSA lib conf.c:...") when a machine has none, ahead of the game's one warning. This sends
// them to the log at debug level instead. Harmless where ALSA is absent; call before SDL's audio
// starts.
class AlsaMessages {
public:
    AlsaMessages() = delete;
    // True when ALSA was found and now reports through the log.
    static bool ToLog();
};

} // namespace engine
