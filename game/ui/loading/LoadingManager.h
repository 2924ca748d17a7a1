#pragma once

#include "game/foundation/Singleton.h"

namespace Vornhal {

// Loads every game service, in the order the services depend on each other.
class LoadingManager : public Singleton<LoadingManager> {
public:
    void Load();
};

} // namespace Vornhal
