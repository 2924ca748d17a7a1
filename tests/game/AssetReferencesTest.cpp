/*
 * Builds every JSON template listed under Prefabs and loads every scene listed under Scenes, and
 * expects a clean report for each. The files are found by listing the folders, so a new asset is
 * covered without a change here. One application serves all files of a test, with a frame run
 * after each.
 */
#include "engine/app/Application.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateFactory.h"
#include "game/GameComponents.h"

#include <gtest/gtest.h>

namespace {

// Every view template and every scene of the game, instantiated with the game's own component
// registry: a renamed node, component type or property fails here.
class AssetReferencesTest : public ::testing::Test {
protected:
    AssetReferencesTest() : app(Parts()) { Vornhal::RegisterGameComponents(app.Registry()); }
    // Static because the constructor calls it to build `app`, before any member of the fixture
    // exists.
    static engine::ApplicationParts Parts()
    {
        engine::ApplicationParts parts;
        parts.assetRoots = {PARKFUSE_SOURCE_DIR "/assets"};
        return parts;
    }
    static std::string Describe(const engine::InstantiateReport& report)
    {
        std::string text;
        for (const auto& line : report.Lines())
            text += "\n  " + line;
        return text;
    }
    engine::Application app;
};

TEST_F(AssetReferencesTest, EveryTemplateResolves)
{
    for (const auto& path : app.Resources().List("Prefabs", ".json")) {
        const auto result = app.Templates().Instantiate(path);
        EXPECT_NE(result.root, nullptr) << path;
        EXPECT_TRUE(result.report.Ok()) << path << Describe(result.report);
        // Each tree is destroyed before the frame runs, so templates do not pile up in the shared
        // application.
        if (result.root != nullptr)
            result.root->Destroy();
        app.RunFrame(1.0 / 60);
    }
}

TEST_F(AssetReferencesTest, EverySceneResolves)
{
    for (const auto& path : app.Resources().List("Scenes", ".json")) {
        // LoadScene takes the path without its folder but with the extension: "Scenes/X.json"
        // becomes "X.json".
        const std::string name = path.substr(std::string("Scenes/").size());
        ASSERT_NE(app.Resources().Json(path), nullptr) << path << " is not valid JSON";
        app.Scenes().LoadScene(name);
        EXPECT_EQ(app.Scenes().ActiveScene(), name);
        EXPECT_TRUE(app.Scenes().LastReport().Ok()) << path << Describe(app.Scenes().LastReport());
        app.RunFrame(1.0 / 60);
    }
}

} // namespace
