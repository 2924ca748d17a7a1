/*
 * Covers building object trees from JSON templates: properties, rects, nested templates, error
 * reports and the lookups components make when created. Panel binds one member for each kind of
 * value a template can set, and View looks up other parts of the tree in its creation hook. The
 * fixture registers both, then each test writes a template file or parses a node, instantiates it
 * and inspects the tree and the report. Problems are collected in the report while the rest is
 * still built, so tests check the two together.
 */
#include "engine/app/Application.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/TemplateFactory.h"

#include "support/AssetApp.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Panel : public Component {
public:
    // Ties each JSON key to a member, whose type decides which values are accepted. "level" uses a
    // function instead, for a value that needs its own check and conversion.
    static void Register(ComponentRegistry& registry)
    {
        registry.Register<Panel>("Panel")
            .Bind("visible", &Panel::mVisible)
            .Bind("count", &Panel::mCount)
            .Bind("speed", &Panel::mSpeed)
            .Bind("price", &Panel::mPrice)
            .Bind("title", &Panel::mTitle)
            .Bind("offset", &Panel::mOffset)
            .Bind("tint", &Panel::mTint)
            .Bind("tags", &Panel::mTags)
            .Bind("extra", &Panel::mExtra)
            .Custom("level", [](Panel& p, const nlohmann::json& v, std::string& error) {
                // The type is tested first, so get is not called on a string or another value it
                // cannot convert. A level of 0 passes that test but fails the range.
                if (!v.is_number_integer() || v.get<int>() < 1) {
                    error = "expected a level from 1";
                    return false;
                }
                // Stored in the same member as "count": level 3 gives 300.
                p.mCount = v.get<int>() * 100;
                return true;
            });
    }

    bool mVisible = false;
    int mCount = 0;
    float mSpeed = 0.f;
    double mPrice = 0.0;
    std::string mTitle;
    Vec2 mOffset;
    Color mTint;
    std::vector<std::string> mTags;
    nlohmann::json mExtra;
};

// Finds its view references when created, as game components do.
class View : public Component {
public:
    static void Register(ComponentRegistry& registry) { registry.Register<View>("View"); }

    Panel* body = nullptr;
    GameObject* buttonClose = nullptr;
    // Starts at -1, which no child count can be, so a hook that did not run is told apart from one
    // that saw no children.
    int childrenAtCreation = -1;

protected:
    void OnCreated() override
    {
        body = Require<Panel>("Body");
        buttonClose = RequireChild("Body/buttonClose");
        // Counts direct children only. It reads 2 if Body and Footer both exist by now, and less
        // if the hook ran during building.
        childrenAtCreation = static_cast<int>(Object().ChildCount());
        Require<View>("Body"); // a node without that component
    }
};

// The types must be known before a template names them, so they are registered in the constructor,
// ahead of any test body.
class TemplateFactoryTest : public ::testing::Test, protected testing_support::AssetApp {
protected:
    TemplateFactoryTest()
    {
        Panel::Register(app.Registry());
        View::Register(app.Registry());
    }
};

TEST_F(TemplateFactoryTest, BuildsTreePropertiesAndRectThenRunsHooks)
{
    // Body is inactive and its Panel disabled on purpose: View must find both all the same.
    assets.Write("Prefabs/Dialogs/TestDialog.json", R"({
        "name": "TestDialog",
        "rect": {"anchors": [0.5, 0.5, 0.5, 0.5], "pivot": [0, 1], "pos": [10, -20], "size": [300, 200],
                 "scale": 2, "rotation": 15},
        "components": [{"type": "View"}],
        "children": [
            {"name": "Body", "active": false,
             "components": [{"type": "Panel", "enabled": false, "visible": true, "count": 3, "speed": 1.5,
                             "price": 1e12, "title": "Shop", "offset": [4, 5], "tint": "#FF000080",
                             "tags": ["a", "b"], "extra": {"rows": [1, 2]}}],
             "children": [{"name": "buttonClose"}]},
            {"name": "Footer"}
        ]})");
    const auto result = app.Templates().Instantiate("Prefabs/Dialogs/TestDialog");
    ASSERT_NE(result.root, nullptr);
    GameObject& root = *result.root;
    EXPECT_EQ(root.Name(), "TestDialog");
    EXPECT_EQ(root.Transform().Pivot(), (Vec2{0, 1}));
    EXPECT_EQ(root.Transform().Size(), (Vec2{300, 200}));
    // A single number for "scale" sets both axes.
    EXPECT_EQ(root.Transform().Scale(), (Vec2{2, 2}));
    EXPECT_FLOAT_EQ(root.Transform().Rotation(), 15.f);

    const View* view = root.GetComponent<View>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->childrenAtCreation, 2) << "OnCreated runs after the whole tree is built";
    ASSERT_NE(view->body, nullptr);
    EXPECT_NE(view->buttonClose, nullptr);
    const Panel& p = *view->body;
    EXPECT_FALSE(p.Enabled());
    EXPECT_FALSE(p.Object().ActiveSelf());
    EXPECT_TRUE(p.mVisible);
    EXPECT_EQ(p.mCount, 3);
    EXPECT_FLOAT_EQ(p.mSpeed, 1.5f);
    // A float cannot hold 1e12 exactly, so this would fail if the value passed through one on its
    // way.
    EXPECT_DOUBLE_EQ(p.mPrice, 1e12);
    EXPECT_EQ(p.mTitle, "Shop");
    EXPECT_EQ(p.mOffset, (Vec2{4, 5}));
    // The fourth pair of digits is the alpha: hex 80 is 128.
    EXPECT_EQ(p.mTint, (Color{255, 0, 0, 128}));
    EXPECT_EQ(p.mTags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p.mExtra.at("rows").size(), 2u);
    EXPECT_EQ(p.TypeName(), "Panel");

    // Of View's lookups only the last fails, because Body exists but has no View. The entry names
    // the object that asked, the path it wanted and what was lacking.
    ASSERT_EQ(result.report.UnresolvedReferences().size(), 1u);
    EXPECT_EQ(result.report.UnresolvedReferences()[0].objectPath, "TestDialog");
    EXPECT_EQ(result.report.UnresolvedReferences()[0].wanted, "Body");
    EXPECT_EQ(result.report.UnresolvedReferences()[0].detail, "component");
    // An unresolved reference is kept apart from the errors of the template itself.
    EXPECT_TRUE(result.report.Errors().empty());
}

TEST_F(TemplateFactoryTest, ReportsEveryProblemAndBuildsTheRest)
{
    // Puts mistakes at every level, from node keys, rect, components and property values to
    // children, so one build has to get past all of them.
    const auto node = nlohmann::json::parse(R"({
        "name": "Root", "colour": "red",
        "rect": {"pos": "left", "skew": 1},
        "components": [{"type": "Gadget"}, {"kind": "Panel"},
                       {"type": "Panel", "count": 1.5, "tint": "#XYZ", "tags": [1], "level": 0, "unknown": 1}],
        "children": [{"name": "Body"}, "not a node", {"template": "Prefabs/Missing"}]})");
    const auto result = app.Templates().InstantiateNode(node, "inline");
    ASSERT_NE(result.root, nullptr);
    // The string and the missing template still leave an object in their place, so the count is 3
    // and not 1.
    EXPECT_EQ(result.root->ChildCount(), 3u);
    // The Panel is added even though five of its properties were refused.
    ASSERT_NE(result.root->GetComponent<Panel>(), nullptr);
    const auto errors = result.report.Errors();
    const std::vector<std::string> expectedParts = {
        "unknown node key \"colour\"", "rect \"pos\" has the wrong form", "unknown rect key \"skew\"",
        "unknown component type \"Gadget\"", "a component needs a \"type\"", "Panel.count",
        "Panel.tint", "Panel.tags", "Panel.level: expected a level from 1", "Panel has no property \"unknown\"",
        "a node must be a JSON object", "template \"Prefabs/Missing\" missing"};
    for (const auto& part : expectedParts) {
        // Matching a part of the text leaves order and surrounding words free.
        const bool found = std::any_of(errors.begin(), errors.end(),
                                       [&](const std::string& e) { return e.find(part) != std::string::npos; });
        EXPECT_TRUE(found) << "no error mentions " << part;
    }
    // Equal counts rule out extra or repeated errors, which the search above would not notice.
    EXPECT_EQ(errors.size(), expectedParts.size());
}

TEST_F(TemplateFactoryTest, NodesIncludeTemplatesWithOverrides)
{
    assets.Write("Prefabs/Items/ShopItem.json", R"({"name": "ShopItem", "rect": {"size": [100, 40]},
        "components": [{"type": "Panel", "title": "row"}], "children": [{"name": "Label"}]})");
    const auto node = nlohmann::json::parse(R"({"name": "List", "children": [
        {"template": "Prefabs/Items/ShopItem", "name": "ShopItem0"},
        {"template": "Prefabs/Items/ShopItem", "name": "ShopItem1", "active": false, "children": [{"name": "Badge"}]}]})");
    const auto result = app.Templates().InstantiateNode(node, "inline");
    ASSERT_TRUE(result.report.Ok()) << result.report.Lines().front();
    GameObject* second = result.root->FindChild("ShopItem1");
    ASSERT_NE(second, nullptr);
    // Keys on the including node override those of the template; ShopItem1 changes the name and
    // switches the object off.
    EXPECT_FALSE(second->ActiveSelf());
    // Children are added, not replaced: Label comes from the template and Badge follows it.
    EXPECT_EQ(second->ChildCount(), 2u);
    EXPECT_EQ(second->Child(1).Name(), "Badge");
    // Components the node does not mention keep the template's values.
    EXPECT_EQ(second->GetComponent<Panel>()->mTitle, "row");
    // The size of 100 by 40 belongs to the template's root. Label has no rect of its own and
    // starts at zero.
    EXPECT_EQ(result.root->FindChild("ShopItem0/Label")->Transform().Size(), (Vec2{0, 0}));
}

TEST_F(TemplateFactoryTest, SelfIncludingTemplateStopsWithAnError)
{
    // The template contains itself, so building it would not end without a limit. The outer part
    // is still returned, together with an error.
    assets.Write("Prefabs/Loop.json", R"({"name": "Loop", "children": [{"template": "Prefabs/Loop"}]})");
    const auto result = app.Templates().Instantiate("Prefabs/Loop");
    ASSERT_NE(result.root, nullptr);
    EXPECT_FALSE(result.report.Ok());
}

TEST_F(TemplateFactoryTest, MissingTemplateGivesNoneAndAnError)
{
    const auto result = app.Templates().Instantiate("Prefabs/Nothing");
    EXPECT_EQ(result.root, nullptr);
    EXPECT_EQ(result.report.Errors().size(), 1u);
    // A failed build must not leave an empty object in the tree.
    EXPECT_EQ(app.Objects().RootCount(), 0u);
}

TEST_F(TemplateFactoryTest, InstantiatesUnderAParentAtAnIndex)
{
    assets.Write("Prefabs/Toast.json", R"({"name": "Toast"})");
    GameObject& canvas = app.Objects().CreateObject("Canvas");
    canvas.CreateChild("A");
    canvas.CreateChild("B");
    // Index 1 places the new object between A and B.
    const auto result = app.Templates().Instantiate("Prefabs/Toast", &canvas, 1);
    ASSERT_NE(result.root, nullptr);
    EXPECT_EQ(result.root->Parent(), &canvas);
    EXPECT_EQ(result.root->SiblingIndex(), 1);
}

} // namespace
} // namespace engine
