#pragma once

#include "engine/scene/Handle.h"

#include <memory>
#include <string>

namespace engine {
class Component;
class Image;
} // namespace engine

namespace Vornhal {

// A picture of a list row downloaded from the net into an image: the image shows its template's
// sprite until the picture of the current URL has arrived. The download runs on the row (the
// host), so a row switched off mid-way loads it again when it is next shown.
class RowPicture {
public:
    // `image` may be none (the row has no picture); its sprite now is the stand-in.
    explicit RowPicture(engine::Image* image);

    // A new URL (empty: none): the stand-in shows until its picture arrives.
    void SetUrl(std::string url);
    // Starts the download when one is still due; `host` must be live.
    void Load(engine::Component& host);
    // The picture of the current URL is still to come.
    bool Dirty() const { return mState->dirty; }

private:
    struct State {
        engine::Handle<engine::Image> image;
        std::string standIn;
        std::string url;
        bool dirty = false;
    };
    // Shared with the download's callback, which may outlive a reassigned row.
    std::shared_ptr<State> mState;
};

} // namespace Vornhal
