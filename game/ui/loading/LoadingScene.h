#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {
class SceneLoad;
class Slider;
class Toggle;
}

namespace Vornhal {

// The loading scene's controller: waits for the backend login, stops at the update panel when a
// newer version is required, else loads the services and switches to "Main" behind the bar. In
// test mode it waits for the start button instead.
class LoadingScene : public engine::Component {
public:
    static constexpr const char* MainScene = "Main";
    static constexpr float BarSpeed = 0.01f; // per frame

    void OnClickAuth();
    void ToggleGoogle(bool isOn);
    void OnClickUpdate();
    void Login() {}

    engine::Routine RunAuthorization();
    engine::Routine LoadScenes();

    bool InitCompleted() const { return initCompleted; }
    float Progress() const;
    bool UpdateShown() const;

protected:
    void OnCreated() override;
    void OnStart() override;

private:
    engine::Slider* loadingBar = nullptr;
    engine::GameObject* buttonAuth = nullptr;
    engine::GameObject* updateRoot = nullptr;
    engine::Toggle* toggleGoogle = nullptr;
    bool initCompleted = false;
    std::shared_ptr<engine::SceneLoad> mLoad;
};

} // namespace Vornhal
