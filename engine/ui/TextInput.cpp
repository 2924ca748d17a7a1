/*
 * Edits one line of UTF-8 text and draws its caret. Typed text, pastes and Backspace all go
 * through SetText, which applies the length limit, refreshes the labels and tells the change
 * listeners. Typing and keys count only while focused, and the blink phase, restarted by focus and
 * input, decides whether Draw shows the caret.
 */
#include "engine/ui/TextInput.h"

#include "engine/render/Painter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ChangeMark.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

#include <SDL.h>

#include <cmath>

namespace engine {

std::size_t Utf8Length(const std::string& text)
{
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx continue a code point, so only the others are counted: "é" is two
    // bytes but counts once.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string Utf8Prefix(const std::string& text, std::size_t count)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count)
            return text.substr(0, i);
    return text;
}

void TextInput::Register(ComponentRegistry& registry)
{
    registry.Register<TextInput>("TextInput")
        .Bind("text", &TextInput::mText)
        .Bind("placeholder", &TextInput::mPlaceholder)
        .Bind("maxLength", &TextInput::mMaxLength)
        .Bind("interactable", &TextInput::mInteractable)
        .Bind("textLabel", &TextInput::mTextPath)
        .Bind("placeholderLabel", &TextInput::mPlaceholderPath)
        .Bind("caretColor", &TextInput::mCaretColor);
}

void TextInput::OnCreated()
{
    mTextLabel = Require<Label>(mTextPath);
    if (!mPlaceholderPath.empty())
        mPlaceholderLabel = Require<Label>(mPlaceholderPath);
    // The bound text reaches mText without SetText, so the limit is applied here, and no listener
    // is called.
    if (mMaxLength > 0)
        mText = Utf8Prefix(mText, static_cast<std::size_t>(mMaxLength));
    Show();
}

std::optional<bool> TextInput::Interactable() const
{
    return mInteractable && GroupsAllowInteraction(Object());
}

void TextInput::RemoveAllListeners()
{
    mChanged.Clear();
    mSubmitted.Clear();
}

void TextInput::SetPlaceholder(std::string text)
{
    mPlaceholder = std::move(text);
    Show();
}

void TextInput::SetText(std::string text, bool notify)
{
    if (mMaxLength > 0)
        text = Utf8Prefix(text, static_cast<std::size_t>(mMaxLength));
    // Typing into a full field ends here: the cut text equals the old one, so listeners hear
    // nothing.
    if (text == mText)
        return;
    mText = std::move(text);
    MarkChanged(); // the caret follows the text
    Show();
    if (notify)
        mChanged.Invoke(mText);
}

void TextInput::Show()
{
    if (Label* label = mTextLabel.Get())
        label->SetText(mText);
    if (Label* placeholder = mPlaceholderLabel.Get()) {
        placeholder->SetText(mPlaceholder);
        placeholder->Object().SetActive(mText.empty());
    }
}

void TextInput::OnFocus(bool focused)
{
    SetDrawn(mFocused, focused && mInteractable);
    SetDrawn(mBlink, 0.f);
}

void TextInput::OnText(const std::string& utf8)
{
    if (!mFocused || !*Interactable())
        return;
    std::string clean;
    for (const char c : utf8)
        if (c != '\n' && c != '\r' && c != '\t')
            clean += c; // one line only
    SetText(mText + clean);
    SetDrawn(mBlink, 0.f);
}

void TextInput::OnKey(const std::string& key)
{
    if (!mFocused)
        return;
    if (key == "Backspace" && !mText.empty()) {
        // The check for empty text above keeps this unsigned subtraction from wrapping around.
        SetText(Utf8Prefix(mText, Utf8Length(mText) - 1));
    } else if (key == "Ctrl+V" && SDL_HasClipboardText() == SDL_TRUE) {
        char* pasted = SDL_GetClipboardText();
        // Going through OnText strips line breaks and tabs from the paste too.
        OnText(pasted != nullptr ? pasted : "");
        SDL_free(pasted);
    } else if (key == "Return" || key == "Keypad Enter") {
        // Focus goes first, so submit listeners already see Focused() as false; the text itself
        // stays.
        SetDrawn(mFocused, false);
        mSubmitted.Invoke(mText);
    }
    SetDrawn(mBlink, 0.f);
}

void TextInput::OnFrame(float dt)
{
    const bool shown = mBlink < 0.5f;
    mBlink = std::fmod(mBlink + dt, 1.f);
    // The caret shows for the first half of each one-second cycle, so a change is marked only when
    // a half is crossed, as from 0.48 to 0.52, not on every frame.
    if (mFocused && shown != (mBlink < 0.5f))
        MarkChanged(); // the caret blinks
}

void TextInput::Draw(Painter& painter)
{
    Label* label = mTextLabel.Get();
    if (!mFocused || mBlink >= 0.5f || label == nullptr || !label->Object().ActiveInHierarchy())
        return;
    // A thin bar after the text, as tall as the font, in the label's space; the label draws after
    // this (it is a child), so its text is laid out here first.
    label->Measure(painter.Fonts(), painter.Scale());
    const RectTransform& t = label->Object().Transform();
    const Rect local = t.LocalRect();
    const float height = label->FontSize() * 1.1f;
    // Text wider than the label leaves the caret just past the label's right edge instead of
    // following the text further.
    const float x = local.x + std::min(local.width, label->LastLineWidth()) + 2.f;
    // Centred vertically: font size 20 gives a bar 22 tall, which starts 9 units down in a label
    // 40 high.
    const Rect caret{x, local.y + (local.height - height) * 0.5f, 3.f, height};
    painter.DrawQuad(painter.Textures().White(), t.LocalToWorld(), caret, {0.25f, 0.25f, 0.5f, 0.5f}, mCaretColor);
}

} // namespace engine
