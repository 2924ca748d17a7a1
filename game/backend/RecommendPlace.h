#pragma once

#include "engine/scene/Component.h"
#include "game/backend/PelmoraRecords.h"
#include "game/foundation/NoticeHandler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class ComponentRegistry;
class Image;
} // namespace engine

namespace Vornhal {

// A small cross-promotion view: shows the icons of the first placement the backend sent, one at
// a time, rotating every `interval` seconds, reports each entry's first show and every click.
// Type "RecommendPlace" (a Button on the same object opens the entry's link):
//   interval   seconds between rotations
// Child "icon" (an Image) shows the entry; it stays hidden until a placement arrives.
class RecommendPlace : public engine::Component {
public:
    static void Register(engine::ComponentRegistry& registry);

    float interval = 5;
    float timer = -1;
    std::int32_t currentIndex = -1;
    std::vector<std::int64_t> shownList;

    const std::shared_ptr<RespRecommend>& RecommendList() const { return _list; }
    void SetRecommendList(std::shared_ptr<RespRecommend> list);
    void OnClickJump();

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;

private:
    void OnGotRecommends(const NoticeArgs& args);
    void ShowNext();

    engine::Image* icon = nullptr;
    std::shared_ptr<RespRecommend> _list;
};

} // namespace Vornhal
