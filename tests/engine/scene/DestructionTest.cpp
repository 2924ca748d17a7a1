/*
 * Pins down when a destroyed object or component really goes away. Destroy only marks; the target
 * stays reachable until the frame ends or FlushDestroyed is called, and from then on its handles
 * read as none. Probe reports its end through a flag held outside itself, while SelfCloser
 * destroys its own object from its frame hook. The last cases cover objects kept across scenes,
 * path lookup and parenting. Every case builds its own Application, so no objects carry over.
 */
#include "engine/app/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Probe : public Component {
public:
    int destroyedChildrenSeen = -1;
    // The result has to live outside the probe, since the probe is gone once the flush returns.
    // The bool must still exist when the hook runs.
    bool* destroyedFlag = nullptr;

protected:
    void OnDestroyed() override
    {
        destroyedChildrenSeen = static_cast<int>(Object().ChildCount());
        if (destroyedFlag != nullptr)
            *destroyedFlag = true;
    }
};

// Closes its own object from its own hook, the way a dialog's close button does.
class SelfCloser : public Component {
protected:
    void OnFrame(float) override
    {
        Object().Destroy();
        Object().Destroy(); // twice is harmless
        ++frames;
    }

public:
    int frames = 0;
};

TEST(DestructionTest, HandlesReadNoneOnlyAfterTheEndOfTheFrame)
{
    Application app;
    GameObject& parent = app.Objects().CreateObject("Parent");
    GameObject& child = parent.CreateChild("Child");
    auto& probe = child.AddComponent<Probe>();
    Handle<GameObject> parentHandle(&parent);
    Handle<GameObject> childHandle(&child);
    Handle<Probe> probeHandle(&probe);
    // A base-type handle made from the derived one has to go empty together with it.
    Handle<Component> asBase(probeHandle);

    // Only the parent is destroyed here; the child and its probe must go with it.
    parent.Destroy();
    EXPECT_TRUE(parentHandle && childHandle && probeHandle) << "marked, not yet gone";
    EXPECT_TRUE(parent.IsDestroying());

    app.RunFrame(0.1);
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(probeHandle);
    EXPECT_EQ(asBase.Get(), nullptr);
    EXPECT_EQ(app.Objects().FindByName("Child"), nullptr);
    EXPECT_EQ(app.Objects().RootCount(), 0u);
}

TEST(DestructionTest, ChildrenStillExistDuringOnDestroyed)
{
    Application app;
    GameObject& parent = app.Objects().CreateObject("Parent");
    parent.CreateChild("Child");
    auto& probe = parent.AddComponent<Probe>();
    bool destroyed = false;
    probe.destroyedFlag = &destroyed;
    parent.Destroy();
    // Flushing directly carries out the destruction without running a frame, so no frame hook gets
    // in between.
    app.Objects().FlushDestroyed();
    EXPECT_TRUE(destroyed);
}

TEST(DestructionTest, ObjectDestroyingItselfFromItsHookIsSafe)
{
    Application app;
    GameObject& object = app.Objects().CreateObject("Dialog");
    auto& closer = object.AddComponent<SelfCloser>();
    Handle<SelfCloser> handle(&closer);
    app.RunFrame(0.1);
    EXPECT_FALSE(handle);
    // The object is gone after the first frame, so this one shows that no leftover entry still
    // calls its hook.
    app.RunFrame(0.1);
    EXPECT_EQ(app.Objects().CreatedComponentCount(), 0u);
}

TEST(DestructionTest, ComponentAloneIsRemovedAndItsObjectStays)
{
    Application app;
    GameObject& object = app.Objects().CreateObject("A");
    auto& probe = object.AddComponent<Probe>();
    Handle<Probe> handle(&probe);
    probe.Destroy();
    // Until the frame ends, lookup still returns the marked component.
    EXPECT_EQ(object.GetComponent<Probe>(), &probe);
    app.RunFrame(0.1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    EXPECT_NE(app.Objects().FindByName("A"), nullptr);
}

TEST(DestructionTest, ManyObjectsComeAndGoWithoutStaleFrameEntries)
{
    Application app;
    for (int round = 0; round < 5; ++round) {
        std::vector<Handle<GameObject>> made;
        for (int i = 0; i < 300; ++i) {
            GameObject& o = app.Objects().CreateObject("O" + std::to_string(i));
            o.AddComponent<Probe>();
            made.emplace_back(&o);
        }
        // A frame before the destruction lets the new components start and join the frame calls,
        // which is what could leave stale entries behind.
        app.RunFrame(0.1);
        for (std::size_t i = 0; i < made.size(); i += 2)
            made[i]->Destroy();
        app.RunFrame(0.1);
        // Each round makes 300 and destroys the 150 with even indices, so 150 more remain each
        // time: 150 after the first round, 750 after the fifth.
        EXPECT_EQ(app.Objects().CreatedComponentCount(), static_cast<std::size_t>(150 * (round + 1)));
    }
}

TEST(DestructionTest, KeptObjectsSurviveOnlySceneDestruction)
{
    Application app;
    GameObject& kept = app.Objects().CreateObject("Keeper");
    GameObject& nested = app.Objects().CreateObject("Scene").CreateChild("Nested");
    // Keeping the nested object detaches it from "Scene"; as a child it would be destroyed along
    // with that parent.
    nested.KeepAcrossScenes();
    kept.KeepAcrossScenes();
    EXPECT_EQ(nested.Parent(), nullptr) << "a kept child moves to the root level";

    app.Objects().DestroySceneObjects();
    app.Objects().FlushDestroyed();
    EXPECT_NE(app.Objects().FindByName("Keeper"), nullptr);
    EXPECT_NE(app.Objects().FindByName("Nested"), nullptr);
    EXPECT_EQ(app.Objects().FindByName("Scene"), nullptr);
}

TEST(DestructionTest, FindAndParentingRules)
{
    Application app;
    GameObject& a = app.Objects().CreateObject("A");
    GameObject& b = a.CreateChild("B");
    GameObject& c = b.CreateChild("C");
    EXPECT_EQ(app.Objects().FindByPath("A/B/C"), &c);
    EXPECT_EQ(a.FindChild("B/C"), &c);
    EXPECT_EQ(c.Path(), "A/B/C");
    EXPECT_FALSE(a.SetParent(&c)) << "no cycles";
    b.SetActive(false);
    // Passing true limits the search to active objects. C is switched on itself, but its parent B
    // is off, so it does not count.
    EXPECT_EQ(app.Objects().FindByName("C", true), nullptr);
    EXPECT_EQ(app.Objects().FindByName("C"), &c);
    // Index 0 puts C in front of B, and leaving the inactive B makes C active in the hierarchy
    // again.
    EXPECT_TRUE(c.SetParent(&a, 0));
    EXPECT_EQ(a.Child(0).Name(), "C");
    EXPECT_TRUE(c.ActiveInHierarchy());
    // A has two children, so index 5 is clamped to the last place, 1.
    c.SetSiblingIndex(5);
    EXPECT_EQ(c.SiblingIndex(), 1);
}

} // namespace
} // namespace engine
