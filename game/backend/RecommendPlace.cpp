/*
 * Shows the ads of the client's first cross-promotion placement in turn on one icon, and opens the
 * current ad's link on a click. OnGotRecommends fetches the placement, at creation and again on a
 * GotRecommends notice, and passes it to SetRecommendList, which shows an ad at once and sets the
 * timer. OnFrame counts the timer down and calls ShowNext. The click handler reads the same
 * currentIndex that ShowNext moves.
 */
#include "game/backend/RecommendPlace.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/backend/DeviceHelper.h"
#include "game/backend/HttpHelper.h"
#include "game/backend/Pelmora.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"

#include <algorithm>

namespace Vornhal {

void RecommendPlace::Register(engine::ComponentRegistry& registry)
{
    registry.Register<RecommendPlace>("RecommendPlace").Bind("interval", &RecommendPlace::interval);
}

void RecommendPlace::OnCreated()
{
    icon = Require<engine::Image>("icon");
    if (auto* button = Object().GetComponent<engine::Button>())
        button->AddClickListener([this] { OnClickJump(); });
    if (NotificationCenter* center = NotificationCenter::Instance())
        center->On(NoticeEvent::GotRecommends, {this, &RecommendPlace::OnGotRecommends});
    // The list may have arrived before this object existed, and its notice is then already past,
    // so look once directly.
    OnGotRecommends({});
}

void RecommendPlace::OnGotRecommends(const NoticeArgs& /*args*/)
{
    const Pelmora* client = Pelmora::Find();
    auto placement = client != nullptr ? client->GetRecommends(std::nullopt) : nullptr;
    if (!placement)
        return;
    if (icon != nullptr)
        icon->Object().SetActive(true);
    SetRecommendList(std::move(placement));
}

void RecommendPlace::SetRecommendList(std::shared_ptr<RespRecommend> list)
{
    _list = std::move(list);
    ShowNext();
    // A single ad needs no rotation; -1 makes OnFrame return at once.
    timer = _list && _list->ads.size() >= 2 ? interval : -1;
}

void RecommendPlace::ShowNext()
{
    if (!_list || _list->ads.empty())
        return;
    // Wraps at the end: with three ads, 2 is followed by 0.
    currentIndex = currentIndex + 1 >= static_cast<std::int32_t>(_list->ads.size()) ? 0 : currentIndex + 1;
    const Recommend& entry = _list->ads[static_cast<std::size_t>(currentIndex)];
    Pelmora* client = Pelmora::Find();
    // An ad id is reported as shown once per component, however often the rotation returns to it.
    if (std::find(shownList.begin(), shownList.end(), entry.id) == shownList.end()) {
        shownList.push_back(entry.id);
        if (client != nullptr)
            client->RecordRecommend(entry.id, "show");
    }
    if (entry.icon.empty())
        return;
    // The download ends later, when the image may be gone; the handle is checked then, where a raw
    // pointer could dangle.
    engine::Handle<engine::Image> target(icon);
    StartRoutine(HttpHelper::DownloadWebTexture(entry.icon, [target](const engine::Sprite& sprite) {
        if (engine::Image* image = target.Get())
            image->SetSprite(sprite.key);
    }));
}

void RecommendPlace::OnFrame(float dt)
{
    if (timer <= 0)
        return;
    timer -= dt;
    if (timer <= 0) {
        timer = interval;
        ShowNext();
    }
}

void RecommendPlace::OnClickJump()
{
    // Covers a click before an ad has been shown, or with an index beyond the current list.
    if (!_list || currentIndex < 0 || currentIndex >= static_cast<std::int32_t>(_list->ads.size()))
        return;
    const Recommend& entry = _list->ads[static_cast<std::size_t>(currentIndex)];
    if (Pelmora* client = Pelmora::Find())
        client->RecordRecommend(entry.id, "click");
    DeviceHelper::OpenUrl(entry.long_url);
}

} // namespace Vornhal
