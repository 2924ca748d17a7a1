#include "game/foundation/UIHelper.h"

#include <algorithm>
#include <cmath>

namespace Vornhal {

float UIHelper::StepTowards(float value, float target, float speed)
{
    const float step = std::fabs(speed);
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

} // namespace Vornhal
