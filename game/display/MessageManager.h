#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Label;
} // namespace engine

namespace Vornhal {

// The game's message layer for the whole run, made from "Prefabs/Notice/Message Manager" on first
// use and drawn above everything: short toasts (two at most: the newest and the one on its way
// out, each living 1.5 s and fading over its last 0.5 s), one notice banner whose texts queue up
// and show 2 s each, and a confirm box. Once the game quits or the layer is destroyed every
// request is ignored.
class MessageManager : public engine::Component {
public:
    static constexpr float ToastLife = 1.5f;
    static constexpr float ToastFade = 0.5f;
    static constexpr float NoticeLife = 2.f;

    // The live manager, made on first use; none while the game quits or before it starts.
    static MessageManager* Instance();
    // The live manager without making one.
    static MessageManager* Find();

    // Texts are the text table's keys (or finished texts) and show in the player's language.
    void PopMessage(std::string_view key);
    void PopNotice(std::string_view key);
    void HideNotice();
    void PopConfirm(const std::string& desc, const std::string& titleButton, std::function<void()> action);
    void OnClickConfirm();
    void OnCloseConfirm();

    // What shows, for the driver and tests: the live toasts' texts (oldest first), the banner's
    // text (none when hidden), the notices waiting, and whether the confirm box is open.
    std::vector<std::string> ToastTexts() const;
    std::optional<std::string> NoticeText() const;
    const std::deque<std::string>& NoticeQueue() const { return noticeQueue; }
    bool ConfirmShowing() const;
    std::optional<std::string> ConfirmText() const;
    // Remaining life of the newest toast and of the older one (-1 when there is none).
    float CurrentCount() const { return currentMessage ? currentCount : -1.f; }
    float LastCount() const { return lastCount; }
    bool PanelDestroyed() const { return panelDestroy; }
    // The last toasts asked for (at most MessageHistory), oldest first, shown or not.
    static constexpr std::size_t MessageHistory = 64;
    const std::vector<std::string>& Messages() const { return mMessages; }

    // Bound by the registry: the template of one toast.
    std::string messgeItem;

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;
    void OnLateFrame(float dt) override;
    void OnQuit() override;
    void OnDestroyed() override;

private:
    engine::Routine HideNoticeLater();
    static void DestroyToast(engine::Handle<engine::GameObject>& toast);
    static void FadeToast(engine::GameObject& toast, float count);
    static engine::Animator* ToastAnimator(engine::GameObject& toast);

    static inline engine::Handle<MessageManager> sInstance;

    engine::GameObject* messagePanel = nullptr;
    engine::GameObject* confirmPanel = nullptr;
    engine::GameObject* noticePanel = nullptr;
    engine::Label* textConfirm = nullptr;
    engine::Label* textButtonConfirm = nullptr;
    engine::Label* textNotice = nullptr;
    std::function<void()> confirmCallback;
    std::deque<std::string> noticeQueue;
    bool panelDestroy = false;
    // The toasts' objects; each carries the animator ("Pop", "Out") and the group opacity.
    engine::Handle<engine::GameObject> lastMessage;
    engine::Handle<engine::GameObject> currentMessage;
    float lastCount = -1.f;
    float currentCount = 0.f;
    engine::RoutineHandle mHideNotice;
    std::vector<std::string> mMessages;
};

} // namespace Vornhal
