#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <string>

namespace engine {

class ComponentRegistry;

// A value 0..1 shown by a fill. Type "Slider":
//   value         0..1
//   interactable  press or drag sets the value along the rect's width (default true)
//   fill          child path of the fill: a filled Image gets the amount, else its right anchor
//                 moves to the value (default "Fill")
//   handle        child path moved to the value ("" : none)
class Slider final : public Component, public PointerHandler {
public:
    static void Register(ComponentRegistry& registry);

    float Value() const { return mValue; }
    void SetValue(float value, bool notify = true); // clamped to 0..1
    void AddChangeListener(std::function<void(float)> fn) { mChanged.Add(std::move(fn)); }
    void RemoveAllChangeListeners() { mChanged.Clear(); }

    std::optional<bool> Interactable() const override;
    bool AcceptsPointer() const override { return mInteractable; }
    bool HandlesDrag() const override { return mInteractable; }
    void OnPointerDown(const PointerEvent& e) override { SetFromPointer(e.position); }
    void OnDrag(const PointerEvent& e) override { SetFromPointer(e.position); }

protected:
    void OnCreated() override;

private:
    void SetFromPointer(Vec2 world);
    void Show();

    float mValue = 0.f;
    bool mInteractable = true;
    std::string mFillPath = "Fill";
    std::string mHandlePath;
    Handle<GameObject> mFill;
    Handle<GameObject> mHandle;
    Listeners<float> mChanged;
};

} // namespace engine
