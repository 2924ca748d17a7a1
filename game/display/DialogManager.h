#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/data/Types.h"
#include "game/display/Dialog.h"

#include <map>
#include <utility>
#include <vector>

namespace Vornhal {

// Opens and closes the dialogs of one scene: made from "Prefabs/Common/DialogManager" on first
// use (a canvas above the scene), it creates each dialog from its template on its first pop and
// keeps it, hidden or showing, until the scene ends. The shared dimming mask `colorMask` lies
// directly under the topmost showing dialog; it is active exactly while a dialog shows.
// The back key (Escape, or the window's back action) hides the topmost dialog.
class DialogManager : public engine::Component {
public:
    static constexpr const char* TemplatePath = "Prefabs/Common/DialogManager";

    // The live manager, made on first use; none while the game quits or before it starts.
    static DialogManager* Instance();
    // The live manager without making one.
    static DialogManager* Find();

    // Shows the dialog of `id` on top, creating it on its first pop. A dialog already showing is
    // left as it is. An id without a usable template logs one line and gives none.
    Dialog* PopDialog(DialogID id, const DialogArgs& args = {});
    // Hides the dialog of `id` (showing or not); an id never created here is ignored.
    void HideDialog(DialogID id);
    void HideAllDialog();
    Dialog* GetDialog(DialogID id) const;
    // Adds the dialog under its own dialogID, unless that id is taken.
    void RegisterDialog(Dialog& dialog);

    // Showing dialogs, oldest first.
    std::vector<Dialog*> ShowingDialogs() const;
    bool IsShowing(DialogID id) const;
    engine::GameObject* ColorMask() const { return colorMask; }
    // The last pops asked of this manager (at most RequestHistory), oldest first, whether or not
    // they opened anything: for tests and diagnostics.
    static constexpr std::size_t RequestHistory = 64;
    const std::vector<std::pair<DialogID, DialogArgs>>& Requests() const { return mRequests; }

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;
    void OnDestroyed() override;

private:
    void ExecuteHideDialog(Dialog& dialog);
    void UpdateOrder();
    void PruneDead();

    static inline engine::Handle<DialogManager> sInstance;

    engine::GameObject* colorMask = nullptr;
    std::map<DialogID, engine::Handle<Dialog>> dialogs;
    std::vector<engine::Handle<Dialog>> showingDialogs;
    std::vector<std::pair<DialogID, DialogArgs>> mRequests;
};

} // namespace Vornhal
