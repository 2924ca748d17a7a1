#include "game/ui/loading/LoadingScene.h"

#include "engine/app/Application.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoad.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/backend/CloudSave.h"
#include "game/backend/DeviceHelper.h"
#include "game/backend/Pelmora.h"
#include "game/data/GameConfig.h"
#include "game/foundation/UIHelper.h"
#include "game/ui/loading/LoadingManager.h"

namespace Vornhal {

void LoadingScene::OnCreated()
{
    loadingBar = Require<engine::Slider>("loadingBar");
    buttonAuth = RequireChild("buttonAuth");
    updateRoot = RequireChild("updateRoot");
    toggleGoogle = Require<engine::Toggle>("toggleGoogle");
    if (auto* button = Require<engine::Button>("buttonAuth"))
        button->AddClickListener([this] { OnClickAuth(); });
    if (toggleGoogle != nullptr)
        toggleGoogle->AddChangeListener([this](bool isOn) { ToggleGoogle(isOn); });
    if (auto* button = Require<engine::Button>("updateRoot/Panel/buttonUpdate"))
        button->AddClickListener([this] { OnClickUpdate(); });
}

void LoadingScene::OnStart()
{
    if (loadingBar != nullptr)
        loadingBar->SetValue(0);
    if (GameConfig::Instance().IsTest()) {
        buttonAuth->SetActive(true);
        toggleGoogle->Object().SetActive(true);
        loadingBar->Object().SetActive(false);
        toggleGoogle->SetIsOn(false);
        // Nothing is started here, which leaves time to set the Google toggle before the button
        // starts the login.
        return;
    }
    toggleGoogle->Object().SetActive(false);
    StartRoutine(RunAuthorization());
}

void LoadingScene::OnClickAuth()
{
    StartRoutine(RunAuthorization());
}

void LoadingScene::ToggleGoogle(bool isOn)
{
    GameConfig::Instance().SetUseGoogleServices(isOn);
}

void LoadingScene::OnClickUpdate()
{
    DeviceHelper::JumpToGooglePlay();
}

float LoadingScene::Progress() const
{
    return loadingBar != nullptr ? loadingBar->Value() : 0.f;
}

bool LoadingScene::UpdateShown() const
{
    return updateRoot != nullptr && updateRoot->ActiveSelf();
}

engine::Routine LoadingScene::RunAuthorization()
{
    buttonAuth->SetActive(false);
    loadingBar->Object().SetActive(true);
    // No backend client (the game is quitting or was never started): as if no reply came.
    Pelmora* backend = Pelmora::Instance();
    // A cloud save chosen before the game started over goes in first: its account is the one to
    // log in as.
    CloudSave* cloud = CloudSave::Instance();
    if (cloud != nullptr)
        cloud->ApplyRestore();
    if (backend != nullptr)
        co_await backend->WaitForLogin(5);
    if (backend != nullptr && backend->versionResult == 1) {
        // A newer version is required: the only way on is the store page.
        updateRoot->SetActive(true);
        co_return;
    }
    // Another computer's newer save wins over this one's progress before it is loaded.
    if (cloud != nullptr) {
        co_await cloud->CheckAtStart(5);
        cloud->ApplyRestore();
    }
    if (LoadingManager* manager = LoadingManager::Instance())
        manager->Load();
    if (cloud != nullptr)
        cloud->Ready();
    initCompleted = true;
    StartRoutine(LoadScenes());
}

engine::Routine LoadingScene::LoadScenes()
{
    mLoad = App().Scenes().LoadSceneAsync(MainScene);
    // Holds the switch back, so the new scene can't take over while the bar is still running.
    mLoad->AllowActivation(false);
    while (mLoad->Progress() < 0.9f) {
        // When the bar has caught up there is nothing to animate, so the routine gives up the
        // frame; looping without a wait would keep the load from advancing.
        if (loadingBar->Value() >= mLoad->Progress())
            co_await engine::WaitNextFrame(); // the load moves on at the end of the frame
        else
            co_await UIHelper::ProgressTo(*loadingBar, mLoad->Progress(), BarSpeed);
    }
    co_await engine::WaitUntil([this] { return initCompleted; });
    // The loop ends with the load at 0.9 or more; the rest of the bar is filled here, about 10
    // frames from 0.9 at 0.01 a frame.
    co_await UIHelper::ProgressTo(*loadingBar, 1.f, BarSpeed);
    mLoad->AllowActivation(true);
}

} // namespace Vornhal
