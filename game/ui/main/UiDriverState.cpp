/*
 * Builds the part of the driver's JSON state that describes what is showing over the scene, by
 * reading live objects and changing none of them. AddUiState writes its keys into the caller's
 * object, taking dialogs, toasts and notices from their managers and finding the settings panel
 * and the placements by walking the object tree. Every key is written on each call: a missing
 * manager gives an empty array or null, so a reader need not test for absent keys.
 */
#include "game/ui/main/UiDriverState.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "game/ads/BannerAdapter.h"
#include "game/ads/NativeAd.h"
#include "game/backend/RecommendPlace.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/ui/main/SettingsPanel.h"

#include <nlohmann/json.hpp>

namespace Vornhal {

namespace {

// Every live component of type T in the tree, hidden ones included.
template <class T>
std::vector<T*> AllOf(engine::Application& app)
{
    std::vector<T*> found;
    auto walk = [&found](auto& self, engine::GameObject& object) -> void {
        // Returning here drops the object's whole subtree as well, so children of something being
        // destroyed are not reported either.
        if (object.IsDestroying())
            return;
        for (T* component : object.GetComponents<T>())
            found.push_back(component);
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            self(self, object.Child(i));
    };
    for (std::size_t i = 0; i < app.Objects().RootCount(); ++i)
        walk(walk, app.Objects().Root(i));
    return found;
}

// AllOf also returns hidden components, so each loop filters on ActiveInHierarchy, which is false
// as well when only a parent is inactive. A cross-promotion view must have its list too before it
// counts.
nlohmann::json Placements(engine::Application& app)
{
    nlohmann::json banners = nlohmann::json::array();
    for (const BannerAdapter* holder : AllOf<BannerAdapter>(app))
        if (holder->Object().ActiveInHierarchy())
            banners.push_back(holder->Object().Path());
    nlohmann::json natives = nlohmann::json::array();
    for (const NativeAd* view : AllOf<NativeAd>(app))
        if (view->Object().ActiveInHierarchy())
            natives.push_back({{"path", view->Object().Path()}, {"skipCount", view->skipCount},
                               {"loaded", view->nativeAdLoaded}});
    nlohmann::json promotions = nlohmann::json::array();
    for (const RecommendPlace* place : AllOf<RecommendPlace>(app))
        if (place->Object().ActiveInHierarchy() && place->RecommendList() != nullptr)
            promotions.push_back({{"path", place->Object().Path()}, {"index", place->currentIndex},
                                  {"shown", place->shownList}});
    return {{"banners", banners}, {"natives", natives}, {"promotions", promotions}};
}

} // namespace

void AddUiState(nlohmann::json& state, engine::Application& app)
{
    nlohmann::json dialogs = nlohmann::json::array();
    if (const DialogManager* manager = DialogManager::Find())
        for (const Dialog* dialog : manager->ShowingDialogs())
            dialogs.push_back(std::string(EnumName(dialog->dialogID)));
    state["dialogs"] = std::move(dialogs);
    const MessageManager* messages = MessageManager::Find();
    state["toasts"] = messages != nullptr ? nlohmann::json(messages->ToastTexts()) : nlohmann::json::array();
    const auto notice = messages != nullptr ? messages->NoticeText() : std::nullopt;
    // An engaged optional gives a string, even an empty one, while no notice gives JSON null.
    state["notice"] = notice ? nlohmann::json(*notice) : nlohmann::json();
    state["noticeQueue"] = messages != nullptr ? nlohmann::json(messages->NoticeQueue()) : nlohmann::json::array();
    const auto panels = AllOf<SettingsPanel>(app);
    // With several panels in the tree the first in depth-first order is reported, whether it is
    // open or not.
    state["settings"] = panels.empty() ? nlohmann::json() : panels.front()->State();
    state["placements"] = Placements(app);
}

} // namespace Vornhal
