/*
 * Runs an invitation capture as a coroutine over objects looked up in OnCreated. The labels are
 * filled and the canvas and panel switched on before the capture is awaited, so that the drawn
 * frame contains them; afterwards both are switched off. Instance reads a handle shared by the
 * class, which each newly created component overwrites.
 */
#include "game/ui/cash/ShotcutMannager.h"

#include "engine/routine/Waits.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "game/backend/Pelmora.h"
#include "game/foundation/UIHelper.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

void ShotcutMannager::Register(engine::ComponentRegistry& registry)
{
    registry.Register<ShotcutMannager>("ShotcutMannager");
}

ShotcutMannager* ShotcutMannager::Instance()
{
    return sInstance.Get();
}

void ShotcutMannager::OnCreated()
{
    sInstance = this;
    canvas = Require<engine::CanvasScaler>("canvas");
    rect = RequireChild("canvas/rect");
    invitePanel = RequireChild("canvas/rect/invitePanel");
    if (invitePanel != nullptr) {
        if (engine::GameObject* code = invitePanel->FindDescendant("textCode"))
            textCode = code->GetComponent<engine::Label>();
        if (engine::GameObject* link = invitePanel->FindDescendant("textLink"))
            textLink = link->GetComponent<engine::Label>();
    }
}

// fileName is taken by value because a coroutine keeps its parameters across suspension, while a
// reference could dangle by then.
engine::Routine ShotcutMannager::CaptureInvite(std::string fileName)
{
    // The name ends up in a path inside the data folder: never a folder or a way out of it.
    if (fileName.empty() || fileName.find_first_of("/\\") != std::string::npos || fileName == "." || fileName == "..") {
        spdlog::error("Invitation picture not captured: {} is not a plain file name", fileName);
        co_return;
    }
    // All three are dereferenced below, so a scene lacking one ends the routine before anything is
    // shown.
    if (canvas == nullptr || rect == nullptr || invitePanel == nullptr)
        co_return;
    if (const Pelmora* backend = Pelmora::Find()) {
        if (textCode != nullptr)
            textCode->SetText(backend->UserInfo.inviteCode);
        if (textLink != nullptr)
            textLink->SetText(backend->UserInfo.inviteUrl);
    }
    // The objects may be destroyed while the capture is awaited, so the clean-up goes through
    // handles and skips whatever is gone.
    engine::Handle<engine::GameObject> canvasObject(&canvas->Object());
    engine::Handle<engine::GameObject> panel(invitePanel);
    canvas->Object().SetActive(true);
    invitePanel->SetActive(true);
    co_await UIHelper::CaptureUIRect(*canvas, *rect, std::move(fileName));
    if (engine::GameObject* shown = panel.Get())
        shown->SetActive(false);
    if (engine::GameObject* shown = canvasObject.Get())
        shown->SetActive(false);
}

} // namespace Vornhal
