#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <string>

namespace engine {

class ComponentRegistry;
class Label;

// A one-line text field: a tap focuses it, typing appends, Backspace deletes a character,
// Ctrl+V pastes, Return submits and lets go of the focus. Type "TextInput":
//   text              the current text
//   placeholder       shown (in the placeholder label) while the text is empty
//   maxLength         characters (code points); 0: no limit
//   interactable      default true
//   textLabel         child path of the label that shows the text (default "Text")
//   placeholderLabel  child path of the placeholder label (default "Placeholder"; "" : none)
//   caretColor        "#RRGGBB[AA]"
class TextInput final : public Component, public PointerHandler, public TextReceiver, public Graphic {
public:
    static void Register(ComponentRegistry& registry);

    const std::string& Text() const { return mText; }
    void SetText(std::string text, bool notify = true); // cut to maxLength
    const std::string& Placeholder() const { return mPlaceholder; }
    void SetPlaceholder(std::string text);
    bool Focused() const { return mFocused; }
    void AddChangeListener(std::function<void(const std::string&)> fn) { mChanged.Add(std::move(fn)); }
    void AddSubmitListener(std::function<void(const std::string&)> fn) { mSubmitted.Add(std::move(fn)); }
    void RemoveAllListeners();

    std::optional<std::string> DisplayedText() const override { return mText; }
    std::optional<bool> Interactable() const override;
    bool AcceptsPointer() const override { return mInteractable; }
    bool RaycastTarget() const override { return true; }
    void Draw(Painter& painter) override; // the caret

    void OnFocus(bool focused) override;
    void OnText(const std::string& utf8) override;
    void OnKey(const std::string& key) override;

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;

private:
    void Show();

    std::string mText;
    std::string mPlaceholder;
    int mMaxLength = 0;
    bool mInteractable = true;
    std::string mTextPath = "Text";
    std::string mPlaceholderPath = "Placeholder";
    Color mCaretColor{40, 40, 60, 255};
    Handle<Label> mTextLabel;
    Handle<Label> mPlaceholderLabel;
    bool mFocused = false;
    float mBlink = 0.f;
    Listeners<const std::string&> mChanged;
    Listeners<const std::string&> mSubmitted;
};

// The first `count` code points of UTF-8 text; and how many code points it has.
std::string Utf8Prefix(const std::string& text, std::size_t count);
std::size_t Utf8Length(const std::string& text);

} // namespace engine
