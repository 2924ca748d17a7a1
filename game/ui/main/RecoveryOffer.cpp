/*
 * Offers a cloud restore to a player who has not passed the guide, for as long as the cloud is
 * connected. The condition is checked every frame and switches the child Body, not this object, so
 * that OnFrame can go on checking while the button is hidden.
 */
#include "game/ui/main/RecoveryOffer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/backend/CloudSave.h"
#include "game/board/ScreenLayer.h"
#include "game/services/PlayerService.h"
#include "game/ui/main/CloudSavePanel.h"
#include "game/ui/main/SettingsPanel.h"

namespace Vornhal {

void RecoveryOffer::Register(engine::ComponentRegistry& registry)
{
    registry.Register<RecoveryOffer>("RecoveryOffer");
}

void RecoveryOffer::OnCreated()
{
    mBody = RequireChild("Body");
    if (auto* button = Object().GetComponent<engine::Button>())
        button->AddClickListener([this] { OnClick(); });
}

bool RecoveryOffer::Offered() const
{
    // A service already disposed counts as absent, which withdraws the offer.
    const PlayerService* player = PlayerService::IsDisposed() ? nullptr : PlayerService::Instance();
    const CloudSave* cloud = CloudSave::IsDisposed() ? nullptr : CloudSave::Instance();
    return player != nullptr && !player->GuidePassed() && cloud != nullptr && cloud->Connected();
}

void RecoveryOffer::OnFrame(float)
{
    const bool offered = Offered();
    if (mBody != nullptr && mBody->ActiveSelf() != offered)
        mBody->SetActive(offered);
    // Above the tutorial, which lifts itself as the scene starts.
    if (offered && !mLifted) {
        // Lifted once, on the first frame the offer holds.
        mLifted = true;
        ScreenLayer::LiftAboveScene(Object());
    }
}

void RecoveryOffer::OnClick()
{
    if (!Offered())
        return;
    engine::GameObject* root = &Object();
    // The settings panel is searched for from the top of the tree. It is inactive while closed,
    // hence the true in the search, and it opens before the cloud-save panel inside it.
    while (root->Parent() != nullptr)
        root = root->Parent();
    if (auto* panel = root->GetComponentInChildren<SettingsPanel>(true)) {
        panel->Open();
        if (auto* cloud = panel->Object().GetComponentInChildren<CloudSavePanel>(true))
            cloud->Open();
    }
}

} // namespace Vornhal
