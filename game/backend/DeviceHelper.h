#pragma once

namespace Vornhal {

// The device bridge as far as the start-up needs it.
class DeviceHelper {
public:
    DeviceHelper() = delete;

    // Opens the app's store page; a desktop has none, so nothing happens.
    static void JumpToGooglePlay();
};

} // namespace Vornhal
