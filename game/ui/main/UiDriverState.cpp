/*
 * Sets four keys in the caller's JSON from the dialog and message managers, writing each key even
 * when its manager is absent.
 */
#include "game/ui/main/UiDriverState.h"

#include "game/ui/framework/DialogManager.h"
#include "game/ui/framework/MessageManager.h"

#include <nlohmann/json.hpp>

namespace Vornhal {

void AddUiState(nlohmann::json& state)
{
    nlohmann::json dialogs = nlohmann::json::array();
    if (const DialogManager* manager = DialogManager::Find())
        for (const Dialog* dialog : manager->ShowingDialogs())
            dialogs.push_back(std::string(EnumName(dialog->dialogID)));
    state["dialogs"] = std::move(dialogs);
    const MessageManager* messages = MessageManager::Find();
    state["toasts"] = messages != nullptr ? nlohmann::json(messages->ToastTexts()) : nlohmann::json::array();
    const auto notice = messages != nullptr ? messages->NoticeText() : std::nullopt;
    // A default-constructed json is null, so a missing manager and a missing banner read the same,
    // and both differ from a banner with empty text.
    state["notice"] = notice ? nlohmann::json(*notice) : nlohmann::json();
    state["noticeQueue"] = messages != nullptr ? nlohmann::json(messages->NoticeQueue()) : nlohmann::json::array();
}

} // namespace Vornhal
