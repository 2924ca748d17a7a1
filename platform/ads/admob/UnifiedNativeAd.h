#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace platform::admob {

// One loaded native ad: its texts and pictures (sprite keys), and the views of the game that
// show them, registered so that a tap on them counts as a click on the ad.
class UnifiedNativeAd {
public:
    UnifiedNativeAd(std::string headline, std::string body, std::string callToAction, std::string icon,
                    std::vector<std::string> images);

    const std::string& GetHeadlineText() const { return mHeadline; }
    const std::string& GetBodyText() const { return mBody; }
    const std::string& GetCallToActionText() const { return mCallToAction; }
    const std::string& GetIconTexture() const { return mIcon; }
    const std::vector<std::string>& GetImageTextures() const { return mImages; }

    // False when there is no view to register (or the ad was destroyed).
    bool RegisterHeadlineTextGameObject(engine::GameObject* view) { return Register(view); }
    bool RegisterBodyTextGameObject(engine::GameObject* view) { return Register(view); }
    bool RegisterCallToActionGameObject(engine::GameObject* view) { return Register(view); }
    bool RegisterIconImageGameObject(engine::GameObject* view) { return Register(view); }
    // How many of the views were registered.
    int RegisterImageGameObjects(const std::vector<engine::GameObject*>& views);
    std::size_t RegisteredCount() const { return mRegistered.size(); }
    void Destroy();

private:
    bool Register(engine::GameObject* view);

    std::string mHeadline;
    std::string mBody;
    std::string mCallToAction;
    std::string mIcon;
    std::vector<std::string> mImages;
    std::vector<engine::GameObject*> mRegistered;
    bool mDestroyed = false;
};

} // namespace platform::admob
