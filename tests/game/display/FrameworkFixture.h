/*
 * Runs the game application against a temporary asset folder laid over the shipped one, with
 * dialogs that record their hooks. The templates are written first, then the application starts,
 * then the components and the headless view are added. Tests move time on with Frames and send
 * input with Key.
 */
#pragma once

#include "support/AssetFolder.h"
#include "support/GameApp.h"

#include "engine/app/ViewSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "game/GameComponents.h"
#include "game/display/Dialog.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace framework_testing {

// A dialog that writes down its hooks: "init:N", "pop:N" (N = the first argument, or -), "hide".
class ProbeDialog : public Vornhal::Dialog {
public:
    std::vector<std::string> calls;

protected:
    // Only a first argument that is an int is written as a number; an empty list gives "-".
    static std::string First(const Vornhal::DialogArgs& args)
    {
        const auto* value = Vornhal::DialogArg<int>(args, 0);
        return value != nullptr ? std::to_string(*value) : "-";
    }
    void OnInit(const Vornhal::DialogArgs& args) override { calls.push_back("init:" + First(args)); }
    void OnPop(const Vornhal::DialogArgs& args) override { calls.push_back("pop:" + First(args)); }
    void OnHide() override { calls.push_back("hide"); }
};

// The real game components and shipped templates, plus probe dialogs for Shop, Lucky, Mission and
// Work (the Work one with a close button) and an Upgrade template without a dialog component;
// a headless view for keys and screenshots.
class FrameworkTest : public ::testing::Test {
protected:
    // Parts runs while app is being initialized, so the templates are on disk before the
    // application starts. ProbeDialog must be registered before a pop builds a template that names
    // it.
    FrameworkTest() : app(Parts(overlay))
    {
        Vornhal::RegisterGameComponents(app->Registry());
        Vornhal::Dialog::Register<ProbeDialog>(app->Registry(), "ProbeDialog");
        auto view = engine::ViewSystem::CreateHeadless(app.App());
        // The plain pointer is taken before the move, since view is empty afterwards.
        mView = view.get();
        app->AddSystem(std::move(view));
    }

    static engine::ApplicationParts Parts(const testing_support::AssetFolder& folder)
    {
        // For "Shop" this writes ShopDialog.json, with an object named "ShopDialog" and the
        // dialogID "Shop".
        for (const char* id : {"Shop", "Lucky", "Mission"})
            folder.Write(std::string("Prefabs/Dialogs/") + id + "Dialog.json",
                         std::string(R"({"name": ")") + id + R"(Dialog", "components": [{"type": "ProbeDialog", "dialogID": ")" +
                             id + R"("}]})");
        folder.Write("Prefabs/Dialogs/WorkDialog.json", R"({"name": "WorkDialog",
            "components": [{"type": "ProbeDialog", "dialogID": "Work"}],
            "children": [{"name": "Frame", "template": "Prefabs/Common/DialogFrame",
                          "components": [{"type": "Caption", "path": "Header/textTitle", "text": "Work"}]}]})");
        folder.Write("Prefabs/Dialogs/UpgradeDialog.json", R"({"name": "UpgradeDialog"})");
        engine::ApplicationParts parts;
        parts.assetRoots = {folder.Root(), PARKFUSE_SOURCE_DIR "/assets"};
        return parts;
    }

    void Frames(int n, double dt = 1.0 / 60.0) { app.Frames(n, dt); }

    // The event is only queued; the frame that follows lets the application handle it before the
    // test goes on.
    void Key(const std::string& name)
    {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::Key;
        e.text = name;
        mView->Queue(e);
        Frames(1);
    }

    // Must stay declared before app: members are built in this order and destroyed in reverse, so
    // the folder is ready for Parts and outlives the application.
    testing_support::AssetFolder overlay;
    game_testing::GameApp app;
    engine::ViewSystem* mView = nullptr;
};

} // namespace framework_testing
