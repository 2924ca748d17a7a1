/*
 * Shows and hides the cloud-save panel, and keeps the settings line that opens it up to date. The
 * entry finds its panel by climbing the object tree and calls Open on it; the panel then closes
 * itself by button, backdrop or back key. The status text comes from CloudSaveRows, so both places
 * word it alike.
 */
#include "game/ui/main/CloudSavePanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/display/BackKey.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/ui/main/CloudSaveRows.h"

namespace Vornhal {

void CloudSavePanel::Register(engine::ComponentRegistry& registry)
{
    registry.Register<CloudSavePanel>("CloudSavePanel");
}

void CloudSavePanel::OnCreated()
{
    for (const char* path : {"Frame/buttonClose", "Backdrop"})
        if (auto* button = Require<engine::Button>(path))
            button->AddClickListener([this] { Close(); });
}

void CloudSavePanel::Open()
{
    Object().SetActive(true);
}

void CloudSavePanel::Close()
{
    Object().SetActive(false);
}

bool CloudSavePanel::IsOpen() const
{
    return Object().ActiveInHierarchy();
}

void CloudSavePanel::OnFrame(float)
{
    // The confirm box above takes the back key first.
    if (!BackKey::Pressed(App()))
        return;
    // A manager that does not exist counts as showing nothing. The key is taken only after these
    // checks, so a dialog or confirm box on screen still finds it.
    const DialogManager* dialogs = DialogManager::Find();
    const MessageManager* messages = MessageManager::Find();
    if ((dialogs != nullptr && !dialogs->ShowingDialogs().empty()) || (messages != nullptr && messages->ConfirmShowing()))
        return;
    if (BackKey::Take(App()))
        Close();
}

void CloudSaveEntry::Register(engine::ComponentRegistry& registry)
{
    registry.Register<CloudSaveEntry>("CloudSaveEntry");
}

void CloudSaveEntry::OnCreated()
{
    if (auto* button = Require<engine::Button>("buttonCloud"))
        button->AddClickListener([this] {
            // Looked up at each click; outside a settings panel the click does nothing.
            if (CloudSavePanel* panel = Panel())
                panel->Open();
        });
}

// The nearest ancestor with a child "cloudPanel" ends the search, even if that child lacks the
// component and the result is null.
CloudSavePanel* CloudSaveEntry::Panel() const
{
    // The panel lies beside the settings panel's frame this line is in.
    for (engine::GameObject* node = Object().Parent(); node != nullptr; node = node->Parent())
        if (engine::GameObject* panel = node->FindChild("cloudPanel"))
            return panel->GetComponent<CloudSavePanel>();
    return nullptr;
}

void CloudSaveEntry::OnEnabled()
{
    mRefresh = 0;
    ShowStatus();
}

void CloudSaveEntry::OnFrame(float dt)
{
    // The overshoot is dropped, not carried over: from 0.5 with frames of 0.2 seconds the text is
    // renewed on the third frame.
    mRefresh -= dt;
    if (mRefresh <= 0) {
        mRefresh = Refresh;
        ShowStatus();
    }
}

void CloudSaveEntry::ShowStatus()
{
    if (auto* label = Require<engine::Label>("textCloudEntry"))
        label->SetText(CloudSaveRows::StatusText());
}

} // namespace Vornhal
