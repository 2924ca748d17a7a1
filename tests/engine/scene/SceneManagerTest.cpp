/*
 * Tests switching scenes, both at once and in the background, with small scene files written by
 * the fixture. Marker counts creations and destructions in two globals, which shows when the hooks
 * of the old and new scenes run. Switcher asks for a load from inside a frame to show that the
 * switch waits for the frame's end. Background loads are stepped frame by frame through their
 * progress, hold and activation. Bad files and competing loads come last.
 */
#include "engine/app/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneManager.h"

#include "support/AssetApp.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Globals, because the counts must outlast the components; the fixture resets them for each test.
int gDestroyed = 0;
int gCreated = 0;

class Marker : public Component {
protected:
    void OnCreated() override { ++gCreated; }
    void OnDestroyed() override { ++gDestroyed; }
};

// Asks for a scene switch from inside a frame hook, as a loading screen does.
class Switcher : public Component {
public:
    std::string target;

protected:
    void OnFrame(float) override
    {
        // The exchange empties the target while passing it on, so the load is requested once and
        // not again in a later frame.
        if (!target.empty())
            App().Scenes().LoadScene(std::exchange(target, {}));
    }
};

class SceneManagerTest : public ::testing::Test, protected testing_support::AssetApp {
protected:
    // Marker has to be registered before a scene is loaded, since the files refer to it by that
    // name. First has one Marker and three nodes; Second has ten roots with a Marker and a child
    // each, so 20 nodes. Broken is valid JSON but has no "roots".
    SceneManagerTest()
    {
        app.Registry().Register<Marker>("Marker");
        gDestroyed = gCreated = 0;
        assets.Write("Scenes/First.json", R"({"roots": [
            {"name": "Canvas", "components": [{"type": "Marker"}], "children": [{"name": "Title"}]},
            {"name": "Camera"}]})");
        std::string roots;
        for (int i = 0; i < 10; ++i)
            roots += std::string(i ? "," : "") + R"({"name": "Root)" + std::to_string(i) +
                     R"(", "components": [{"type": "Marker"}], "children": [{"name": "Child"}]})";
        assets.Write("Scenes/Second.json", R"({"roots": [)" + roots + "]}");
        assets.Write("Scenes/Broken.json", R"({"nodes": []})");
    }
};

TEST_F(SceneManagerTest, LoadBetweenFramesSwitchesAtOnce)
{
    app.Scenes().LoadScene("First");
    EXPECT_EQ(app.Scenes().ActiveScene(), "First");
    EXPECT_NE(app.Objects().FindByPath("Canvas/Title"), nullptr);
    EXPECT_EQ(gCreated, 1);
    EXPECT_TRUE(app.Scenes().LastReport().Ok());
}

TEST_F(SceneManagerTest, BackgroundLoadClimbsToNinetyHoldsThenSwitchesKeepingSurvivors)
{
    app.Scenes().LoadScene("First");
    GameObject& keeper = app.Objects().CreateObject("[Singleton Manager]");
    keeper.KeepAcrossScenes();
    keeper.AddComponent<Marker>();
    const Handle<GameObject> canvas(app.Objects().FindByName("Canvas"));

    // A small budget spreads the work: 20 nodes at four a frame take about five frames, so the
    // twelve frames below leave time to reach the hold.
    app.Scenes().SetNodesPerFrame(4);
    const auto load = app.Scenes().LoadSceneAsync("Second");
    // Set before any frame runs, so the load cannot switch scenes on its own when it is ready.
    load->AllowActivation(false);
    EXPECT_FLOAT_EQ(load->Progress(), 0.f);
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        app.RunFrame(1.0 / 60);
        seen.push_back(load->Progress());
    }
    EXPECT_GT(seen[0], 0.f);
    EXPECT_LT(seen[0], 0.9f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0.f && p < 0.9f; }), 2)
        << "spread over several frames";
    // Building stops at 0.9; the last part stands for the switch itself, which is still held back.
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(app.Scenes().ActiveScene(), "First");
    EXPECT_TRUE(canvas) << "the old scene stays while activation is held";
    EXPECT_EQ(app.Objects().FindByName("Root0"), nullptr) << "the new scene is not in the tree yet";
    // One creation from First and one from the keeper.
    EXPECT_EQ(gCreated, 2) << "no hooks of the new scene yet";

    load->AllowActivation();
    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.f);
    EXPECT_EQ(app.Scenes().ActiveScene(), "Second");
    EXPECT_FALSE(canvas);
    EXPECT_EQ(app.Objects().FindByName("Camera"), nullptr);
    // Only the Marker on Canvas went with the old scene; the keeper's survived.
    EXPECT_EQ(gDestroyed, 1);
    // The two from before plus the ten roots of Second.
    EXPECT_EQ(gCreated, 12);
    EXPECT_NE(app.Objects().FindByName("[Singleton Manager]"), nullptr);
    EXPECT_NE(app.Objects().FindByPath("Root9/Child"), nullptr);
    // Ten new roots and the keeper.
    EXPECT_EQ(app.Objects().RootCount(), 11u);
}

TEST_F(SceneManagerTest, LoadRequestedInsideAFrameWaitsForItsEnd)
{
    app.Scenes().LoadScene("First");
    auto& switcher = app.Objects().FindByName("Canvas")->AddComponent<Switcher>();
    // The switcher sits on an object of First, so the scene it asks for replaces its own object.
    switcher.target = "Second";
    app.RunFrame(1.0 / 60); // started and run in this frame; the switch waits for its end
    EXPECT_EQ(app.Scenes().ActiveScene(), "Second");
    EXPECT_EQ(app.Objects().FindByName("Canvas"), nullptr);
}

TEST_F(SceneManagerTest, MissingOrMalformedSceneGivesAnEmptySceneOfThatName)
{
    app.Scenes().LoadScene("First");
    app.Scenes().LoadScene("Nowhere");
    EXPECT_EQ(app.Scenes().ActiveScene(), "Nowhere");
    // Failing to find the file still clears the old scene: the roots of First are gone and nothing
    // takes their place.
    EXPECT_EQ(app.Objects().RootCount(), 0u);
    app.Scenes().LoadScene("Broken");
    EXPECT_EQ(app.Scenes().ActiveScene(), "Broken");
    EXPECT_FALSE(app.Scenes().LastReport().Ok());
}

TEST_F(SceneManagerTest, NewerLoadCancelsAPendingOne)
{
    const auto first = app.Scenes().LoadSceneAsync("Second");
    // Holding the first load keeps it pending, so the second request has something to cancel.
    first->AllowActivation(false);
    app.RunFrame(1.0 / 60);
    app.RunFrame(1.0 / 60);
    const auto second = app.Scenes().LoadSceneAsync("First");
    for (int i = 0; i < 4; ++i)
        app.RunFrame(1.0 / 60);
    EXPECT_TRUE(first->IsCancelled());
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(app.Scenes().ActiveScene(), "First");
    // The single creation is from First; none of the ten Markers in Second ever ran its hook.
    EXPECT_EQ(gCreated, 1);
}

} // namespace
} // namespace engine
