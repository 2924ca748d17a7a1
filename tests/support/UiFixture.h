#pragma once

#include "engine/app/Application.h"
#include "engine/app/ViewSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/TemplateFactory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace testing_support {

// An application with a headless view system (720 x 1280) and helpers to build a node tree and
// feed pointer events through the real input path.
class UiFixture : public ::testing::Test {
protected:
    UiFixture()
    {
        auto view = engine::ViewSystem::CreateHeadless(app);
        mView = view.get();
        app.AddSystem(std::move(view));
    }

    engine::GameObject& Build(const nlohmann::json& node)
    {
        auto result = app.Templates().InstantiateNode(node, "test");
        std::string lines;
        for (const auto& line : result.report.Lines())
            lines += line + "\n";
        EXPECT_TRUE(result.report.Ok()) << lines;
        return *result.root;
    }

    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            app.RunFrame(1.0 / 60.0);
    }

    void Pointer(engine::InputEvent::Kind kind, float x, float y)
    {
        engine::InputEvent e;
        e.kind = kind;
        e.position = {x, y};
        mView->Queue(e);
        Frame();
    }

    // A key (SDL key name) or typed text, then a frame.
    void Send(engine::InputEvent::Kind kind, const std::string& text)
    {
        engine::InputEvent e;
        e.kind = kind;
        e.text = text;
        mView->Queue(e);
        Frame();
    }

    void Tap(float x, float y)
    {
        Pointer(engine::InputEvent::Kind::PointerDown, x, y);
        Pointer(engine::InputEvent::Kind::PointerUp, x, y);
    }

    engine::Application app;
    engine::ViewSystem* mView = nullptr;
};

// A node with a rect at (x, y, w, h) from the parent's top left.
inline nlohmann::json Box(const std::string& name, float x, float y, float w, float h, nlohmann::json components = nlohmann::json::array(),
                          nlohmann::json children = nlohmann::json::array())
{
    return {{"name", name},
            {"rect", {{"anchors", {0, 0, 0, 0}}, {"pivot", {0, 0}}, {"pos", {x, y}}, {"size", {w, h}}}},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}

} // namespace testing_support
