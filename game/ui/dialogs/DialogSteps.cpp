/*
 * Helpers for dialogs: a delayed reveal, a guarded hide and the making of list rows. They keep no
 * state of their own and work on the objects passed in, allowing for a node or template that is
 * missing.
 */
#include "game/ui/dialogs/DialogSteps.h"

#include "engine/app/Application.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TemplateFactory.h"
#include "game/display/Dialog.h"
#include "game/display/DialogManager.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

engine::Routine DialogSteps::ShowLater(engine::GameObject* node, float seconds)
{
    if (node == nullptr)
        co_return;
    // The node may be destroyed during the wait, so after co_await only the handle is used, not
    // the raw pointer.
    engine::Handle<engine::GameObject> target(node);
    node->SetActive(false);
    co_await engine::WaitSeconds(seconds);
    if (target)
        target->SetActive(true);
}

void DialogSteps::HideIfShowing(Dialog& dialog)
{
    const DialogManager* manager = DialogManager::Find();
    if (manager != nullptr && manager->IsShowing(dialog.dialogID))
        dialog.Hide();
}

// hasComponent is a plain function pointer, so a lambda passed here can't capture anything. A
// returned row is certain to have passed that test.
engine::GameObject* DialogSteps::MakeRow(engine::Application& app, std::string_view path, engine::GameObject& parent,
                                         bool (*hasComponent)(engine::GameObject&))
{
    const auto made = app.Templates().Instantiate(path, &parent);
    if (made.root != nullptr && hasComponent(*made.root))
        return made.root;
    spdlog::error("The row template {} is missing or lacks its component", path);
    if (made.root != nullptr)
        made.root->Destroy();
    return nullptr;
}

} // namespace Vornhal
