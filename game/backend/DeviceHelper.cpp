#include "game/backend/DeviceHelper.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

void DeviceHelper::JumpToGooglePlay()
{
    spdlog::info("No store page on this platform");
}

} // namespace Vornhal
