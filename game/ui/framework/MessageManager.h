#pragma once

#include "game/foundation/Singleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vornhal {

// Short messages to the player. This first form only records the toasts (the message layer's
// views do not exist yet), so the services that pop them can run and be tested.
class MessageManager : public Singleton<MessageManager> {
public:
    void PopMessage(std::string_view text);

    // Every toast popped so far, oldest first.
    const std::vector<std::string>& Messages() const { return mMessages; }

private:
    std::vector<std::string> mMessages;
};

} // namespace Vornhal
