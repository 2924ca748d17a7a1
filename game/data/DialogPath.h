#pragma once

#include "game/data/Types.h"

#include <string>

namespace Vornhal {

// Where each dialog's view template lives: "Prefabs/Dialogs/{name of the id}Dialog".
class DialogPath {
public:
    DialogPath() = delete;

    // "Prefabs/Dialogs/ShopDialog" for DialogID::Shop; "" for a value outside the enumeration.
    static std::string GetPath(DialogID id);
};

} // namespace Vornhal
