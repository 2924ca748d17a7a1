#pragma once

#include "game/data/Types.h"
#include "game/foundation/Singleton.h"

#include <any>
#include <utility>
#include <vector>

namespace Vornhal {

// The ordered, loosely typed arguments of a dialog's pop (each dialog defines what it expects).
using DialogArgs = std::vector<std::any>;

// Opens and closes the game's dialogs by id. This first form only records the requests (no
// dialog views exist yet), so the services that pop dialogs can run and be tested.
class DialogManager : public Singleton<DialogManager> {
public:
    void PopDialog(DialogID id, DialogArgs args = {});

    // Every pop requested so far, oldest first.
    const std::vector<std::pair<DialogID, DialogArgs>>& Requests() const { return mRequests; }

private:
    std::vector<std::pair<DialogID, DialogArgs>> mRequests;
};

} // namespace Vornhal
