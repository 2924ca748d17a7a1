/*
 * Shows three kinds of message on one layer: toasts, which OnFrame counts down and fades; notices,
 * shown one at a time from a queue and hidden by a timed routine; and a confirm box, which stays
 * until a click or the back key closes it. Toasts have two slots, so that a new one can enter
 * while the one before it leaves. Once panelDestroy is set, the three Pop methods return without
 * showing anything.
 */
#include "game/display/MessageManager.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/routine/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/data/ResourceDefine.h"
#include "game/data/Texts.h"
#include "game/display/BackKey.h"
#include "game/display/TemplateInstance.h"

#include <spdlog/spdlog.h>

namespace Vornhal {

MessageManager* MessageManager::Find()
{
    return LiveOf(sInstance);
}

MessageManager* MessageManager::Instance()
{
    return InstantiateManager(sInstance, std::string(ResourceDefine::MessagePath), "Message Manager", true);
}

void MessageManager::OnCreated()
{
    messagePanel = RequireChild("messagePanel");
    confirmPanel = RequireChild("confirmPanel");
    noticePanel = RequireChild("noticePanel");
    textNotice = Require<engine::Label>("noticePanel/textNotice");
    textConfirm = Require<engine::Label>("confirmPanel/Panel/textConfirm");
    textButtonConfirm = Require<engine::Label>("confirmPanel/Panel/buttonConfirm/Face/textButtonConfirm");
    if (auto* button = Require<engine::Button>("confirmPanel/Panel/buttonConfirm"))
        button->AddClickListener([this] { OnClickConfirm(); });
    if (auto* button = Require<engine::Button>("confirmPanel/Panel/buttonClose"))
        button->AddClickListener([this] { OnCloseConfirm(); });
    if (confirmPanel != nullptr)
        confirmPanel->SetActive(false);
    if (noticePanel != nullptr)
        noticePanel->SetActive(false);
}

void MessageManager::OnQuit()
{
    panelDestroy = true; // the run is ending: late callers show nothing
}

void MessageManager::OnDestroyed()
{
    panelDestroy = true;
    // Only the registered instance clears the handle, so the end of another one does not
    // unregister it.
    if (sInstance.Get() == this)
        sInstance.Reset();
}

engine::Animator* MessageManager::ToastAnimator(engine::GameObject& toast)
{
    return toast.GetComponentInChildren<engine::Animator>(true);
}

void MessageManager::DestroyToast(engine::Handle<engine::GameObject>& toast)
{
    if (engine::GameObject* object = toast.Get())
        object->Destroy();
    // Emptied at once, so the slot reads as free even if the object's destruction finishes later.
    toast.Reset();
}

void MessageManager::PopMessage(std::string_view key)
{
    if (panelDestroy)
        return;
    const std::string text = Tr(key);
    if (mMessages.size() == MessageHistory)
        mMessages.erase(mMessages.begin());
    // Recorded before the panel and template checks, so the history also holds toasts that could
    // not be shown.
    mMessages.emplace_back(text);
    spdlog::debug("Toast: {}", text);
    if (messagePanel == nullptr)
        return;
    // The slots shift: a toast still leaving is destroyed, the current one becomes the leaving
    // one, and the new one takes the current slot. The manager thus holds at most two.
    DestroyToast(lastMessage);
    lastCount = -1.f;
    if (engine::GameObject* current = currentMessage.Get()) {
        if (engine::Animator* animator = ToastAnimator(*current))
            animator->Play("Out");
        lastMessage = current;
        // The leaving toast keeps its remaining time rather than starting a new count.
        lastCount = currentCount;
        currentMessage.Reset();
    }
    const auto made = App().Templates().Instantiate(messgeItem, messagePanel);
    // The previous toast has already moved to the leaving slot, so after a failure the current
    // slot stays empty.
    if (made.root == nullptr) {
        spdlog::error("Toast \"{}\" not shown: no toast template at {}", text, messgeItem);
        return;
    }
    made.root->SetActive(true);
    if (auto* label = made.root->GetComponentInChildren<engine::Label>(true))
        label->SetText(text);
    if (engine::Animator* animator = ToastAnimator(*made.root))
        animator->Play("Pop");
    currentMessage = made.root;
    currentCount = ToastLife;
}

void MessageManager::FadeToast(engine::GameObject& toast, float count)
{
    if (count >= ToastFade)
        return;
    // Opacity is twice the time left: 0.4 gives 0.8 and 0.1 gives 0.2. With ToastFade or more left
    // it is not touched.
    if (auto* group = toast.GetComponentInChildren<engine::CanvasGroup>(true))
        group->SetOpacity(count * 2.f);
}

void MessageManager::OnFrame(float dt)
{
    // The handle is tested along with the counter, because the fade below dereferences the toast.
    if (lastMessage && lastCount > 0.f) {
        lastCount -= dt;
        if (lastCount <= 0.f) {
            DestroyToast(lastMessage);
            lastCount = -1.f;
        } else {
            FadeToast(*lastMessage.Get(), lastCount);
        }
    }
    if (currentMessage && currentCount > 0.f) {
        currentCount -= dt;
        if (currentCount <= 0.f)
            DestroyToast(currentMessage);
        else
            FadeToast(*currentMessage.Get(), currentCount);
    }
    // ConfirmShowing must be asked first: Take would use up the press even with no box open, and
    // no dialog could then react to it.
    if (ConfirmShowing() && BackKey::Take(App()))
        OnCloseConfirm();
}

void MessageManager::OnLateFrame(float)
{
    // Above every scene and dialog canvas, also those made after this layer.
    engine::ObjectTree& tree = Object().Tree();
    // Moves only a root object, and only when it is not already last: among 5 roots its index must
    // be 4.
    if (Object().Parent() == nullptr && Object().SiblingIndex() + 1 != static_cast<int>(tree.RootCount()))
        Object().SetSiblingIndex(static_cast<int>(tree.RootCount()) - 1);
}

void MessageManager::PopNotice(std::string_view key)
{
    if (panelDestroy || noticePanel == nullptr)
        return;
    const std::string text = Tr(key);
    // The active panel itself marks a notice in progress; a later one waits in the queue until
    // HideNotice.
    if (noticePanel->ActiveSelf()) {
        noticeQueue.emplace_back(text);
        return;
    }
    noticePanel->SetActive(true);
    if (textNotice != nullptr)
        textNotice->SetText(text);
    // Stops an earlier timer, which could otherwise hide the new notice too soon.
    mHideNotice.Stop();
    mHideNotice = StartRoutine(HideNoticeLater());
}

engine::Routine MessageManager::HideNoticeLater()
{
    co_await engine::WaitSeconds(NoticeLife);
    HideNotice();
}

void MessageManager::HideNotice()
{
    if (noticePanel == nullptr)
        return;
    // Must come before PopNotice below, which would find the panel active and put the text back in
    // the queue.
    noticePanel->SetActive(false);
    if (noticeQueue.empty())
        return;
    // A copy, because pop_front destroys the element whose text PopNotice still reads.
    const std::string next = noticeQueue.front();
    noticeQueue.pop_front();
    PopNotice(next);
}

void MessageManager::PopConfirm(const std::string& desc, const std::string& titleButton, std::function<void()> action)
{
    if (panelDestroy || confirmPanel == nullptr)
        return;
    confirmPanel->SetActive(true);
    if (textConfirm != nullptr)
        textConfirm->SetText(Tr(desc));
    if (textButtonConfirm != nullptr)
        textButtonConfirm->SetText(Tr(titleButton));
    // There is one box and one callback: a second PopConfirm replaces the words and the action of
    // the first. An empty action is allowed, as OnClickConfirm checks it.
    confirmCallback = std::move(action);
}

void MessageManager::OnClickConfirm()
{
    if (confirmPanel != nullptr)
        confirmPanel->SetActive(false);
    if (confirmCallback)
        confirmCallback();
}

void MessageManager::OnCloseConfirm()
{
    // Closes without running confirmCallback, which stays stored until the next PopConfirm
    // replaces it.
    if (confirmPanel != nullptr)
        confirmPanel->SetActive(false);
}

std::vector<std::string> MessageManager::ToastTexts() const
{
    std::vector<std::string> texts;
    // The leaving slot comes first, so the texts run from older to newer; a toast already being
    // destroyed is skipped.
    for (const auto* slot : {&lastMessage, &currentMessage})
        if (engine::GameObject* toast = slot->Get(); toast != nullptr && !toast->IsDestroying())
            if (auto* label = toast->GetComponentInChildren<engine::Label>(true))
                texts.push_back(label->Text());
    return texts;
}

std::optional<std::string> MessageManager::NoticeText() const
{
    if (noticePanel == nullptr || !noticePanel->ActiveSelf() || textNotice == nullptr)
        return std::nullopt;
    return textNotice->Text();
}

bool MessageManager::ConfirmShowing() const
{
    return confirmPanel != nullptr && confirmPanel->ActiveSelf();
}

std::optional<std::string> MessageManager::ConfirmText() const
{
    if (!ConfirmShowing() || textConfirm == nullptr)
        return std::nullopt;
    return textConfirm->Text();
}

} // namespace Vornhal
