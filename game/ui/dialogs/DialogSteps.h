#pragma once

#include "engine/routine/Routine.h"

#include <string_view>

namespace engine {
class Application;
class GameObject;
} // namespace engine

namespace Vornhal {

class Dialog;

// Small steps the reward dialogs share.
class DialogSteps {
public:
    DialogSteps() = delete;

    // Hides `node` now and shows it again after `seconds` (a routine for the dialog to start;
    // it ends with its host).
    static engine::Routine ShowLater(engine::GameObject* node, float seconds);
    // Hides the dialog when it still shows (a video may end after the player closed it).
    static void HideIfShowing(Dialog& dialog);
    // A row made from `path` under `parent`, or none (logged, the half-made row destroyed) when
    // the template is missing or lacks the component.
    static engine::GameObject* MakeRow(engine::Application& app, std::string_view path, engine::GameObject& parent,
                                       bool (*hasComponent)(engine::GameObject&));
};

} // namespace Vornhal
