/*
 * Carries both halves of a dialog's life: Pop and Hide only forward the dialog's id to the
 * DialogManager, which calls back ExecutePop and ExecuteHide to switch the view and run the hooks.
 * A static count shared by the dialogs follows their enabling and disabling.
 */
#include "game/display/Dialog.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/display/DialogManager.h"

#include <nlohmann/json.hpp>

namespace Vornhal {

std::optional<DialogID> Dialog::ParseDialogID(const nlohmann::json& value)
{
    // Relies on Assistant being the last member of DialogID: at 11 it makes kCount 12, so the
    // numbers 0 to 11 are accepted.
    constexpr int kCount = static_cast<int>(DialogID::Assistant) + 1;
    if (value.is_number_integer()) {
        const auto number = value.get<long long>();
        if (number >= 0 && number < kCount)
            return static_cast<DialogID>(number);
        return std::nullopt;
    }
    if (!value.is_string())
        return std::nullopt;
    const auto& name = value.get_ref<const std::string&>();
    for (int i = 0; i < kCount; ++i)
        if (EnumName(static_cast<DialogID>(i)) == name)
            return static_cast<DialogID>(i);
    return std::nullopt;
}

int Dialog::Order() const
{
    return Object().SiblingIndex();
}

void Dialog::SetOrder(int order)
{
    Object().SetSiblingIndex(order);
}

void Dialog::Pop()
{
    Pop({});
}

void Dialog::Pop(const DialogArgs& args)
{
    if (DialogManager* manager = DialogManager::Instance())
        manager->PopDialog(dialogID, args);
}

void Dialog::Hide()
{
    if (DialogManager* manager = DialogManager::Instance())
        manager->HideDialog(dialogID);
}

void Dialog::ExecutePop(const DialogArgs& args)
{
    Object().SetActive(true);
    if (!inited) {
        // Set before the call, so an ExecutePop re-entered from OnInit does not run OnInit again.
        inited = true;
        OnInit(args);
    }
    OnPop(args);
}

void Dialog::ExecuteHide()
{
    Object().SetActive(false);
    OnHide();
}

void Dialog::Squeeze()
{
    Object().SetActive(false);
}

void Dialog::OnCreated()
{
    if (engine::GameObject* close = Object().FindDescendant("buttonClose"))
        if (auto* button = close->GetComponent<engine::Button>()) {
            button->AddClickListener([this] { Hide(); });
            mCloseButton = close;
        }
    OnDialogCreated();
}

void Dialog::OnBackKey()
{
    // A dialog without a close button still closes; only a button that exists and is hidden blocks
    // the key.
    if (mCloseButton != nullptr && !mCloseButton->ActiveInHierarchy())
        return;
    Hide();
}

void Dialog::OnEnabled()
{
    // mCounted keeps the shared count balanced: a dialog adds at most one, and takes away only
    // what it added.
    if (!mCounted) {
        mCounted = true;
        ++sActive;
    }
    OnDialogEnabled();
}

void Dialog::OnDisabled()
{
    if (mCounted) {
        mCounted = false;
        --sActive;
    }
    OnDialogDisabled();
}

} // namespace Vornhal
