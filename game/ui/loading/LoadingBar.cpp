/*
 * Keeps a clamped progress value and shows it by stretching the fill child.
 */
#include "game/ui/loading/LoadingBar.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

#include <algorithm>
#include <cstdio>

namespace Vornhal {

void LoadingBar::OnCreated()
{
    mFill = RequireChild("Fill");
    Refresh();
}

void LoadingBar::SetValue(float value)
{
    mValue = std::clamp(value, 0.f, 1.f);
    Refresh();
}

std::optional<std::string> LoadingBar::DisplayedText() const
{
    // Adding 0.5 before the cast rounds to nearest: 0.126 gives 13.1, shown as 13%.
    return std::to_string(static_cast<int>(mValue * 100 + 0.5f)) + "%";
}

void LoadingBar::Refresh()
{
    if (mFill == nullptr)
        return;
    auto& rect = mFill->Transform();
    rect.SetAnchorMax({mValue, 1.f});
}

} // namespace Vornhal
