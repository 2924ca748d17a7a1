/*
 * Runs the loading scene in a headless app and follows the ways it can go: waiting for the start
 * button in test mode, stopping at the update panel, or loading the services and opening Main. A
 * test picks the way before Open, through the config loader or the backend's versionResult, then
 * steps frames and reads the scene, its widgets and the name of the active scene. GameConfig and
 * LanguageData are static and outlive a test, so they are reset before and after each one.
 */
#include "support/GameApp.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/GameComponents.h"
#include "game/GameStartup.h"
#include "game/backend/Pelmora.h"
#include "game/data/ConfigService.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageData.h"
#include "game/ui/loading/LoadingManager.h"
#include "game/ui/loading/LoadingScene.h"

#include <gtest/gtest.h>

using namespace Vornhal;

namespace {

class LoadingSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRecords();
        RegisterGameComponents(app->Registry());
        StartGame(app.App());
    }
    void TearDown() override
    {
        // The app closes first, so nothing in it still runs when the records are destroyed.
        app.Close();
        ResetRecords();
    }
    static void ResetRecords()
    {
        // Clearing the loader matters as much as destroying the record: the one set by TestMode
        // would otherwise build a test config for the next test too.
        GameConfig::SetLoader(nullptr);
        GameConfig::Destroy();
        LanguageData::SetLoader(nullptr);
        LanguageData::Destroy();
    }
    // Goes before Open, so that the scene finds the test switch set when it starts.
    void TestMode()
    {
        GameConfig::SetLoader([] {
            auto config = std::make_unique<GameConfig>();
            config->_isTest = true;
            return config;
        });
    }
    LoadingScene& Open()
    {
        app->Scenes().LoadScene("Loading");
        auto* scene = app->Objects().FindByName("Canvas")->GetComponent<LoadingScene>();
        EXPECT_NE(scene, nullptr);
        return *scene;
    }
    bool Active(const char* path) { return app->Objects().FindByPath(path)->ActiveSelf(); }
    template <class T>
    T& Widget(const char* path)
    {
        auto* widget = app->Objects().FindByPath(path)->GetComponent<T>();
        EXPECT_NE(widget, nullptr) << path;
        return *widget;
    }

    game_testing::GameApp app;
};

} // namespace

TEST_F(LoadingSceneTest, TestModeWaitsForTheStartButton)
{
    TestMode();
    auto& scene = Open();
    app.Frames(30);
    EXPECT_TRUE(Active("Canvas/buttonAuth"));
    EXPECT_TRUE(Active("Canvas/toggleGoogle"));
    EXPECT_FALSE(Active("Canvas/loadingBar"));
    EXPECT_TRUE(LoadingManager::IsDisposed()) << "nothing loads before the button";
    EXPECT_FALSE(scene.InitCompleted());

    auto& toggle = Widget<engine::Toggle>("Canvas/toggleGoogle");
    EXPECT_FALSE(toggle.IsOn()) << "the switch starts off";
    toggle.SetIsOn(true);
    EXPECT_TRUE(GameConfig::Instance()._UseGoogle);
    // The toggle changes the stored flag alone; UseGoogleServices does not follow it here.
    EXPECT_FALSE(GameConfig::Instance().UseGoogleServices());
    toggle.SetIsOn(false);
    EXPECT_FALSE(GameConfig::Instance()._UseGoogle);

    Widget<engine::Button>("Canvas/buttonAuth").Click();
    EXPECT_FALSE(Active("Canvas/buttonAuth"));
    EXPECT_TRUE(Active("Canvas/loadingBar"));
    // No frame runs between the click and these checks, so the services are loaded within the
    // click itself. The 200 frames below are for the bar, which needs at least 100.
    EXPECT_TRUE(scene.InitCompleted());
    EXPECT_FALSE(ConfigService::Instance()->levelData.LevelProperties().empty()) << "tables loaded";
    app.Frames(200);
    EXPECT_EQ(app->Scenes().ActiveScene(), "Main");
}

TEST_F(LoadingSceneTest, ANewerVersionStopsAtTheUpdatePanel)
{
    Pelmora::Instance()->versionResult = 1; // as if the login reply named a newer version
    auto& scene = Open();
    // Long enough to have reached Main, which the test above does within 200 frames of the click.
    app.Frames(300);
    EXPECT_TRUE(scene.UpdateShown());
    EXPECT_FALSE(scene.InitCompleted());
    EXPECT_TRUE(LoadingManager::IsDisposed());
    EXPECT_EQ(app->Scenes().ActiveScene(), "Loading");
    Widget<engine::Button>("Canvas/updateRoot/Panel/buttonUpdate").Click(); // no store page here: nothing happens
    app.Frames(1);
    EXPECT_EQ(app->Scenes().ActiveScene(), "Loading");
}

TEST_F(LoadingSceneTest, WithoutAReplyTheServicesLoadAndMainOpensOnceTheBarIsFull)
{
    // Both results take the same way. The second pass uses the same app, so Loading must also work
    // when it is opened again from Main.
    for (int result : {0, -1}) {
        SCOPED_TRACE(result);
        Pelmora::Instance()->versionResult = result;
        auto& scene = Open();
        app.Frames(1);
        EXPECT_TRUE(scene.InitCompleted());
        EXPECT_FALSE(ConfigService::IsDisposed());
        EXPECT_FALSE(scene.UpdateShown());
        float last = scene.Progress();
        int frames = 1;
        // The limit of 400 frames ends the loop if the bar gets stuck.
        while (app->Scenes().ActiveScene() == "Loading" && frames < 400) {
            app.Frames(1);
            ++frames;
            // Leaves before Progress is read, because `scene` belonged to the scene that has just
            // been replaced. `last` thus keeps the value from before the switch.
            if (app->Scenes().ActiveScene() != "Loading")
                break;
            // The step is 0.01; the extra 0.0001 allows for float rounding. From 0 to 1 that makes
            // at least 1 / 0.01 = 100 frames.
            EXPECT_LE(scene.Progress() - last, 0.0101f) << "frame " << frames;
            last = scene.Progress();
        }
        EXPECT_EQ(app->Scenes().ActiveScene(), "Main");
        EXPECT_FLOAT_EQ(last, 1.f);
        EXPECT_GE(frames, 100) << "at most 0.01 a frame";
    }
}
