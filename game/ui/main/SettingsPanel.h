#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Label;
class Toggle;
} // namespace engine

namespace Vornhal {

// The main screen's small settings panel: the music and effect switches (kept by the sound
// service), the game's version and where its data folder is. The gear button opens it; its
// close button, a tap beside it and the back key close it.
class SettingsPanel : public engine::Component {
public:
    void Open();
    void Close();
    bool IsOpen() const;

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;

private:
    void ShowSwitches();

    engine::GameObject* panelRoot = nullptr;
    engine::Toggle* toggleMusic = nullptr;
    engine::Toggle* toggleSound = nullptr;
    engine::Label* textVersion = nullptr;
    engine::Label* textDataFolder = nullptr;
};

} // namespace Vornhal
