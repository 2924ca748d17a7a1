/*
 * Drives a NativeAd panel built from a JSON template through its skip countdown, in an app whose
 * ads manager has been loaded with one account. MakeView supplies the panel; the test then
 * advances the app in half-second frames and watches the text, the button and the OnSkip calls
 * together. OnSkip is set before the first frame so that no skip is missed.
 */
#include "game/ads/NativeAd.h"

#include "engine/scene/TemplateFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/GameComponents.h"
#include "game/ads/AdsFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

class NativeAdTest : public ads_testing::AdsFixture {
protected:
    Vornhal::NativeAd& MakeView()
    {
        // The component types have to be registered before the template is instantiated, since the
        // JSON names them by string.
        Vornhal::RegisterGameComponents((*app)->Registry());
        const auto node = nlohmann::json::parse(R"({"name": "NativePanel",
            "components": [{"type": "NativeAd"}],
            "children": [
              {"name": "head", "components": [{"type": "Label"}]},
              {"name": "skipText", "components": [{"type": "Label"}]},
              {"name": "skipButton", "components": [{"type": "Image"}, {"type": "Button"}]}]})");
        auto made = (*app)->Templates().InstantiateNode(node, "native test");
        EXPECT_TRUE(made.report.Ok());
        return *made.root->GetComponent<Vornhal::NativeAd>();
    }
};

TEST_F(NativeAdTest, TheSkipCountdownCutsWholeSecondsAndTheManagerDeliversNoAd)
{
    Start();
    Ads().Load(std::vector<Vornhal::AdsProperty>{ads_testing::Account("GoogleAds", "A")});
    Vornhal::NativeAd& view = MakeView();
    int skips = 0;
    view.OnSkip = [&skips] { ++skips; };
    ASSERT_NE(view.skipText, nullptr);
    ASSERT_NE(view.skipButton, nullptr);
    EXPECT_EQ(view.main, nullptr) << "absent parts stay none";
    EXPECT_EQ(view.skipText->Text(), "5s");
    EXPECT_FALSE(view.skipButton->IsInteractable());
    std::vector<std::string> shown;
    for (int frame = 0; frame < 10; ++frame) {
        // Ten frames of 0.5 s use up the 5 s: after the first, 4.5 s shows as 4s; after the ninth,
        // 0.5 s shows as 0s; the tenth reaches zero and brings Skip and the enabled button.
        app->Frames(1, 0.5);
        shown.push_back(view.skipText->Text());
        EXPECT_EQ(view.skipButton->IsInteractable(), frame == 9) << "frame " << frame;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"4s", "4s", "3s", "3s", "2s", "2s", "1s", "1s", "0s", "Skip"}));
    EXPECT_EQ(skips, 1) << "the manager's native ad never comes: the holder hears so at once";
    EXPECT_FALSE(view.nativeAdLoaded);
    view.skipButton->Click();
    EXPECT_EQ(skips, 2);
    EXPECT_FALSE(view.Object().ActiveSelf());
    // Shown again: the countdown starts over.
    view.Object().SetActive(true);
    EXPECT_EQ(view.skipText->Text(), "5s");
    EXPECT_FALSE(view.skipButton->IsInteractable());
}

} // namespace
