/*
 * Looks up the gallery's widgets by path once, at creation, and adds listeners that write each
 * change into a label or the ring image. From then on the listeners do all the work. They keep
 * plain pointers to the labels and the ring, so those must live as long as the listeners can fire.
 * Each pointer is tested for null, so a node that was not found silences only its own output.
 */
#include "engine/ui/GalleryController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"

#include <cmath>

namespace engine {

void GalleryController::Register(ComponentRegistry& registry)
{
    registry.Register<GalleryController>("GalleryController");
}

void GalleryController::OnCreated()
{
    auto* clicks = Require<Label>("Buttons/textClicks");
    if (auto* play = Require<Button>("Buttons/Row/buttonPlay"))
        play->AddClickListener([this, clicks] {
            ++mClicks;
            if (clicks != nullptr)
                clicks->SetText("Clicks: " + std::to_string(mClicks));
        });
    auto* mode = Require<Label>("Toggles/textMode");
    for (const char* name : {"ToggleLucky", "ToggleMission", "ToggleShop"})
        if (auto* toggle = Require<Toggle>(std::string("Toggles/Tabs/") + name))
            toggle->AddChangeListener([mode, name](bool on) {
                // Calls with on == false are ignored, so a tab going off does not overwrite the
                // label. name + 6 skips "Toggle": "ToggleShop" shows as "Tab: Shop". Capturing the
                // bare pointer works because it points at a string literal.
                if (on && mode != nullptr)
                    mode->SetText(std::string("Tab: ") + (name + 6));
            });
    auto* volume = Require<Label>("Progress/textVolume");
    auto* ring = Require<Image>("Progress/Ring/Fill");
    if (auto* slider = Require<Slider>("Progress/sliderVolume"))
        slider->AddChangeListener([volume, ring](float v) {
            // Rounds to the nearest percent: 0.456 becomes 45.6 and shows as "Volume 46%".
            if (volume != nullptr)
                volume->SetText("Volume " + std::to_string(static_cast<int>(std::lround(v * 100.f))) + "%");
            if (ring != nullptr)
                ring->SetFillAmount(v);
        });
    auto* greeting = Require<Label>("Input/textGreeting");
    if (auto* input = Require<TextInput>("Input/inputName"))
        input->AddChangeListener([greeting](const std::string& text) {
            if (greeting != nullptr)
                greeting->SetText(text.empty() ? "Who is driving?" : "Hello, " + text + "!");
        });
}

} // namespace engine
