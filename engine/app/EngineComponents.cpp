/*
 * Fills a component registry with the engine's effect, widget, layout and collider types in one
 * straight pass. Most types bring a static Register that adds their own entry; CanvasScaler, Mask
 * and the two colliders have theirs spelled out here, with member pointers for plain fields and a
 * function for the shared collider offset.
 */
#include "engine/app/EngineComponents.h"

#include "engine/fx/EffectComponents.h"
#include "engine/input/Collider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GalleryController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/SizeToText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry)
{
    RegisterEffectComponents(registry);
    Image::Register(registry);
    GalleryController::Register(registry);
    Label::Register(registry);
    Button::Register(registry);
    Toggle::Register(registry);
    ToggleGroup::Register(registry);
    Slider::Register(registry);
    ScrollList::Register(registry);
    TextInput::Register(registry);
    LayoutGroup::Register(registry);
    SizeToText::Register(registry);
    registry.Register<CanvasScaler>("CanvasScaler").Bind("referenceResolution", &CanvasScaler::mReferenceResolution);
    CanvasGroup::Register(registry);
    // Registered by name alone; no property is bound to it here.
    registry.Register<Mask>("Mask");
    // One reader serves both colliders, because mOffset is reached through their common base
    // Collider2D.
    auto offset = [](Collider2D& c, const nlohmann::json& v, std::string& e) { return ReadProperty(v, c.mOffset, e); };
    registry.Register<BoxCollider2D>("BoxCollider2D").Bind("size", &BoxCollider2D::mSize).Custom("offset", offset);
    registry.Register<CircleCollider2D>("CircleCollider2D")
        .Bind("radius", &CircleCollider2D::mRadius)
        .Custom("offset", offset);
}

} // namespace engine
