/*
 * Keeps dialogs by id, plus a list of the showing ones, oldest first. A pop finds or instantiates
 * the dialog, appends it to the list, runs its ExecutePop and then restacks the siblings. A hide
 * takes it off the list, runs ExecuteHide, and then restacks or, with nothing left, switches the
 * mask off. Both collections hold handles, which can go empty when a dialog is destroyed, so they
 * are checked before use.
 */
#include "game/display/DialogManager.h"

#include "engine/app/Application.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "game/data/DialogPath.h"
#include "game/display/BackKey.h"
#include "game/display/MessageManager.h"
#include "game/display/TemplateInstance.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace Vornhal {

DialogManager* DialogManager::Find()
{
    return LiveOf(sInstance);
}

DialogManager* DialogManager::Instance()
{
    return InstantiateManager(sInstance, TemplatePath, "DialogManager", false);
}

void DialogManager::OnCreated()
{
    colorMask = RequireChild("colorMask");
    if (colorMask != nullptr)
        colorMask->SetActive(false);
}

void DialogManager::OnDestroyed()
{
    // Only the registered instance clears the handle; the end of another manager leaves it in
    // place.
    if (sInstance.Get() == this)
        sInstance.Reset();
}

void DialogManager::PruneDead()
{
    std::erase_if(showingDialogs, [](const engine::Handle<Dialog>& d) { return !d; });
}

Dialog* DialogManager::PopDialog(DialogID id, const DialogArgs& args)
{
    // A full history drops its oldest entry first, so the 65th request still leaves 64. Recording
    // comes before the checks, which is why failed and repeated pops are included.
    if (mRequests.size() == RequestHistory)
        mRequests.erase(mRequests.begin());
    mRequests.emplace_back(id, args);
    PruneDead();
    Dialog* dialog = GetDialog(id);
    if (dialog != nullptr) {
        // The dialog keeps its place in the order, and the new args do not reach it.
        if (IsShowing(id))
            return dialog;
    } else {
        const std::string path = DialogPath::GetPath(id);
        if (path.empty()) {
            spdlog::error("PopDialog: {} is no dialog id", static_cast<int>(id));
            return nullptr;
        }
        // Asked quietly first, so that a dialog not made yet costs one line in the log.
        if (!App().Resources().FindFile(path, {".json"}, false)) {
            spdlog::error("Dialog {} cannot open: no view template at {}", EnumName(id), path);
            return nullptr;
        }
        const auto made = App().Templates().Instantiate(path, &Object());
        if (made.root == nullptr) {
            spdlog::error("Dialog {} cannot open: no view template at {}", EnumName(id), path);
            return nullptr;
        }
        dialog = made.root->GetComponent<Dialog>();
        if (dialog == nullptr) {
            spdlog::error("Dialog {} cannot open: the template {} carries no Dialog component", EnumName(id), path);
            // Without a Dialog the made view could not be registered or hidden, so it is removed
            // again.
            made.root->Destroy();
            return nullptr;
        }
        if (dialog->dialogID != id)
            spdlog::warn("The template {} says dialogID {}; it is registered under that id", path,
                         EnumName(dialog->dialogID));
        RegisterDialog(*dialog);
    }
    // Listed before ExecutePop, so IsShowing is already true inside the hooks, and a hook that
    // hides this dialog finds it in the list. UpdateOrder comes last and stacks whatever the hooks
    // left showing.
    showingDialogs.emplace_back(dialog);
    dialog->ExecutePop(args);
    UpdateOrder();
    return dialog;
}

void DialogManager::HideDialog(DialogID id)
{
    if (Dialog* dialog = GetDialog(id))
        ExecuteHideDialog(*dialog);
}

void DialogManager::ExecuteHideDialog(Dialog& dialog)
{
    // Taken off the list before OnHide runs, so that the hook no longer sees this dialog as
    // showing. The list is tested for emptiness only after the hook: a dialog popped by OnHide
    // keeps the mask on.
    std::erase_if(showingDialogs, [&dialog](const engine::Handle<Dialog>& d) { return d.Get() == &dialog || !d; });
    dialog.ExecuteHide();
    if (showingDialogs.empty()) {
        if (colorMask != nullptr)
            colorMask->SetActive(false);
    } else {
        UpdateOrder();
    }
}

void DialogManager::HideAllDialog()
{
    // Walks a copy, since an OnHide hook may change showingDialogs during the loop.
    const auto showing = showingDialogs;
    showingDialogs.clear();
    for (const auto& dialog : showing)
        if (Dialog* d = dialog.Get())
            d->ExecuteHide();
    if (colorMask != nullptr)
        colorMask->SetActive(false);
}

Dialog* DialogManager::GetDialog(DialogID id) const
{
    const auto it = dialogs.find(id);
    return it != dialogs.end() ? it->second.Get() : nullptr;
}

void DialogManager::RegisterDialog(Dialog& dialog)
{
    auto& slot = dialogs[dialog.dialogID];
    // A slot whose dialog is gone is filled again; a live one is kept.
    if (!slot)
        slot = &dialog;
}

std::vector<Dialog*> DialogManager::ShowingDialogs() const
{
    std::vector<Dialog*> showing;
    for (const auto& dialog : showingDialogs)
        if (Dialog* d = dialog.Get())
            showing.push_back(d);
    return showing;
}

bool DialogManager::IsShowing(DialogID id) const
{
    return std::any_of(showingDialogs.begin(), showingDialogs.end(),
                       [id](const engine::Handle<Dialog>& d) { return d && d->dialogID == id; });
}

// Every showing dialog but the newest under the mask, in opening order, the newest above it.
// The dialogs below go first so that hidden dialogs between them never end up above the mask.
void DialogManager::UpdateOrder()
{
    const auto showing = ShowingDialogs();
    const int n = static_cast<int>(showing.size());
    if (n == 0)
        return;
    // With three showing, the older two take positions 0 and 1, the mask 2 and the newest 3.
    // Without a mask the newest takes 2.
    for (int i = 0; i + 1 < n; ++i)
        showing[static_cast<std::size_t>(i)]->SetOrder(i);
    if (colorMask != nullptr) {
        colorMask->SetActive(true);
        colorMask->SetSiblingIndex(n - 1);
    }
    showing.back()->SetOrder(colorMask != nullptr ? n : n - 1);
}

void DialogManager::OnFrame(float)
{
    if (showingDialogs.empty() || !BackKey::Pressed(App()))
        return;
    // Returning without Take leaves the press for MessageManager::OnFrame. Find is used so that
    // the question alone does not create the message layer.
    const MessageManager* messages = MessageManager::Find();
    if (messages != nullptr && messages->ConfirmShowing())
        return; // the confirm box above takes the key
    // Pruned before Take, so that a list of dead handles does not use up the press and back() is a
    // live dialog.
    PruneDead();
    if (!showingDialogs.empty() && BackKey::Take(App()))
        showingDialogs.back()->OnBackKey();
}

} // namespace Vornhal
