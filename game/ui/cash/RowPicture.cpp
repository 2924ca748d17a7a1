/*
 * Swaps an image between its original sprite and one downloaded for the current URL. SetUrl puts
 * the original back and marks the picture due, Load starts the download, and the mark falls only
 * on arrival, so an interrupted download can be started again.
 */
#include "game/ui/cash/RowPicture.h"

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "game/backend/HttpHelper.h"

namespace Vornhal {

RowPicture::RowPicture(engine::Image* image) : mState(std::make_shared<State>())
{
    mState->image = image;
    if (image != nullptr)
        mState->standIn = image->SpriteKey();
}

void RowPicture::SetUrl(std::string url)
{
    mState->url = std::move(url);
    mState->dirty = true;
    if (engine::Image* image = mState->image.Get())
        image->SetSprite(mState->standIn);
}

void RowPicture::Load(engine::Component& host)
{
    if (!mState->dirty || mState->url.empty() || !mState->image)
        return;
    // The callback holds the state weakly and keeps its own copy of the URL: after a change from A
    // to B, a late A no longer matches and is dropped.
    std::weak_ptr<State> state = mState;
    const std::string url = mState->url;
    host.StartRoutine(HttpHelper::DownloadWebTexture(url, [state, url](const engine::Sprite& sprite) {
        const auto live = state.lock();
        if (!live || live->url != url) // the row has moved on to another picture
            return;
        live->dirty = false;
        if (engine::Image* image = live->image.Get())
            image->SetSprite(sprite.key);
    }));
}

} // namespace Vornhal
