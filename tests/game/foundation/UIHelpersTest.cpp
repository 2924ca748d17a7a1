/*
 * Checks that clearing a list removes its active children, nested ones included, and keeps an
 * inactive one.
 */
#include "game/foundation/UIExt.h"

#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

#include <gtest/gtest.h>

using engine::GameObject;
using namespace Vornhal;

namespace {

TEST(UIExtTest, RemoveAllChildrenKeepsTheHiddenOnes)
{
    engine::Application app;
    GameObject& list = app.Objects().CreateObject("List");
    list.CreateChild("Row0").CreateChild("Label");
    list.CreateChild("Template").SetActive(false);
    list.CreateChild("Row1");
    UIExt::RemoveAllChildren(list);
    // The children are counted after a frame, so removal that waits for the frame's end has
    // happened.
    app.RunFrame(1.0 / 60);
    ASSERT_EQ(list.ChildCount(), 1u);
    EXPECT_EQ(list.Child(0).Name(), "Template");
}

} // namespace
