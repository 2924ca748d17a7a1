#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/data/Types.h"
#include "game/foundation/NoticeHandler.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Vornhal {

// A dialog's arguments: ordered, loosely typed values (std::int32_t, an enumeration, double,
// std::string) that each dialog defines for itself; empty for none. DialogArg<T>(args, i) reads one.
using DialogArgs = NoticeArgs;

template <class T>
const T* DialogArg(const DialogArgs& args, std::size_t index)
{
    return NoticeArg<T>(args, index);
}

// The base of every pop-up window: a component on the dialog's root, made from the template at
// DialogPath::GetPath(dialogID) and opened and closed only through the DialogManager.
//
// Subclasses register through Dialog::Register<T>(registry, "ShopDialog"), which binds
// "dialogID" (the id's name, "Shop", or its number); they override the hooks they need:
//   OnDialogCreated()  once, when the view is built (view references by child path);
//   OnInit(args)       on the first pop of this dialog object;
//   OnPop(args)        on every pop, after OnInit;
//   OnHide()           after the view has been switched off.
// A descendant named "buttonClose" with a Button closes the dialog through Hide(). The back key
// (Escape) reaches the topmost dialog through OnBackKey.
class Dialog : public engine::Component {
public:
    template <class T>
    static engine::TypedComponentType<T>& Register(engine::ComponentRegistry& registry, std::string name);

    // The id's member from its name ("Shop") or number; none for anything else.
    static std::optional<DialogID> ParseDialogID(const nlohmann::json& value);

    DialogID dialogID = DialogID::Loading;
    bool inited = false;

    // The drawing position among the manager root's children (a higher index draws on top).
    virtual int Order() const;
    virtual void SetOrder(int order);

    // Ask the manager to pop (or hide) this dialog's own id.
    void Pop();
    void Pop(const DialogArgs& args);
    virtual void Hide();
    // The back key on the topmost dialog: what its close button does, and nothing while that
    // button is hidden (an offer seen first). Dialogs with a chooser or panel open close that first.
    virtual void OnBackKey();

    // The manager's side.
    void ExecutePop(const DialogArgs& args);
    void ExecuteHide();
    // Switches the view off without any hook and without telling the manager.
    void Squeeze();

    // Dialogs whose views are live now: the board takes touches only while this is 0.
    static int ActiveCount() { return sActive; }

protected:
    virtual void OnDialogCreated() {}
    virtual void OnInit(const DialogArgs& /*args*/) {}
    virtual void OnPop(const DialogArgs& /*args*/) {}
    virtual void OnHide() {}

    void OnCreated() final;
    void OnEnabled() final;
    void OnDisabled() final;

    // Hooks of the view's life for subclasses (the base ones are taken by the dialog itself).
    virtual void OnDialogEnabled() {}
    virtual void OnDialogDisabled() {}

private:
    static inline int sActive = 0;
    bool mCounted = false;
    engine::GameObject* mCloseButton = nullptr;
};

template <class T>
engine::TypedComponentType<T>& Dialog::Register(engine::ComponentRegistry& registry, std::string name)
{
    return registry.Register<T>(std::move(name))
        .Custom("dialogID", [](T& dialog, const nlohmann::json& value, std::string& error) {
            const auto id = ParseDialogID(value);
            if (!id) {
                error = "dialogID takes the name of a DialogID member, such as \"Shop\"";
                return false;
            }
            dialog.dialogID = *id;
            return true;
        });
}

} // namespace Vornhal
