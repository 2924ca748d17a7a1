/*
 * Switches a label between grey and its own remembered colour.
 */
#include "game/display/TextColor.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

namespace Vornhal {

void TextColor::SetIsGray(bool gray)
{
    auto* label = GetComponent<engine::Label>();
    // Captured once only, so greying twice cannot store Gray as the origin.
    if (isOriginDirty && label != nullptr) {
        origin = label->GetColor();
        isOriginDirty = false;
    }
    _isGray = gray;
    if (label != nullptr)
        label->SetColor(gray ? Gray : origin);
}

} // namespace Vornhal
