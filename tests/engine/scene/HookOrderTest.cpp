/*
 * Fixes the order in which component hooks run by having a Recorder write one line per hook into a
 * shared log. The tests add components, drive the Application through frames, focus changes,
 * quitting and teardown, and compare the log with an exact list. Adding a component already logs
 * lines, so tests that care only about later hooks clear the log after setup. The log outlives the
 * components, which lets it show hooks that run while they are being destroyed.
 */
#include "engine/app/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> gLog;

class Recorder : public Component {
public:
    // Read at the moment a hook runs, so a later change affects only later lines.
    std::string tag = "R";

protected:
    void OnCreated() override { gLog.push_back(tag + ":created"); }
    void OnEnabled() override { gLog.push_back(tag + ":enabled"); }
    void OnDisabled() override { gLog.push_back(tag + ":disabled"); }
    void OnStart() override { gLog.push_back(tag + ":start"); }
    void OnFrame(float) override { gLog.push_back(tag + ":frame"); }
    void OnLateFrame(float) override { gLog.push_back(tag + ":late"); }
    void OnFocusChanged(bool focused) override { gLog.push_back(tag + (focused ? ":focus" : ":blur")); }
    void OnQuit() override { gLog.push_back(tag + ":quit"); }
    void OnDestroyed() override { gLog.push_back(tag + ":destroyed"); }
};

// The created and enabled hooks run inside AddComponent, before the tag is set, so both are logged
// under the default "R". Callers clear the log again to drop those two lines.
Recorder& AddRecorder(GameObject& object, std::string tag)
{
    gLog.clear();
    auto& r = object.AddComponent<Recorder>();
    r.tag = std::move(tag);
    return r;
}

// The Application member is destroyed after TearDown, so its remaining components can still write
// to the log then. SetUp of the next test removes those lines.
class HookOrderTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    void TearDown() override { gLog.clear(); }
    Application app;
};

using Log = std::vector<std::string>;

TEST_F(HookOrderTest, FullLifeOfOneComponent)
{
    GameObject& object = app.Objects().CreateObject("A");
    object.AddComponent<Recorder>();
    EXPECT_EQ(gLog, (Log{"R:created", "R:enabled"}));
    gLog.clear();

    app.RunFrame(0.1);
    app.RunFrame(0.1);
    // Start comes once, ahead of the first frame hook; the second frame adds only frame and late.
    EXPECT_EQ(gLog, (Log{"R:start", "R:frame", "R:late", "R:frame", "R:late"}));
    gLog.clear();

    app.SetFocused(false);
    app.SetFocused(false); // no change, no hook
    app.SetFocused(true);
    app.Quit();
    app.Quit();
    EXPECT_EQ(gLog, (Log{"R:blur", "R:focus", "R:quit"}));
    gLog.clear();

    object.Destroy();
    EXPECT_TRUE(gLog.empty()) << "destruction waits for the end of the frame";
    app.RunFrame(0.1);
    // A marked object still gets the whole frame; disabled and destroyed follow at its end.
    EXPECT_EQ(gLog, (Log{"R:frame", "R:late", "R:disabled", "R:destroyed"}));
}

TEST_F(HookOrderTest, InactiveObjectCreatesButDoesNotEnableOrRun)
{
    GameObject& object = app.Objects().CreateObject("A");
    object.SetActive(false);
    object.AddComponent<Recorder>();
    app.RunFrame(0.1);
    // A focus change does not reach a component on an inactive object, so the log holds only the
    // creation.
    app.SetFocused(false);
    EXPECT_EQ(gLog, (Log{"R:created"}));
    gLog.clear();

    object.SetActive(true);
    app.RunFrame(0.1);
    // Start was held back while the object was inactive and runs in the first frame after
    // activation.
    EXPECT_EQ(gLog, (Log{"R:enabled", "R:start", "R:frame", "R:late"}));
}

TEST_F(HookOrderTest, ParentDeactivationSwitchesChildrenOffAndOn)
{
    GameObject& parent = app.Objects().CreateObject("P");
    GameObject& child = parent.CreateChild("C");
    AddRecorder(child, "C");
    gLog.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    child.SetActive(false); // already off in the hierarchy: no second hook
    child.SetActive(true);
    parent.SetActive(true);
    // Only the two changes of the parent altered the state in the hierarchy. The child's own
    // switch off and on happened while the parent was already off.
    EXPECT_EQ(gLog, (Log{"C:disabled", "C:enabled"}));
}

TEST_F(HookOrderTest, DisablingAComponentStopsItsFrames)
{
    GameObject& object = app.Objects().CreateObject("A");
    auto& r = AddRecorder(object, "R");
    app.RunFrame(0.1);
    gLog.clear();
    r.SetEnabled(false);
    app.RunFrame(0.1);
    r.SetEnabled(true);
    app.RunFrame(0.1);
    // Enabling again does not repeat start, which already ran in the first frame.
    EXPECT_EQ(gLog, (Log{"R:disabled", "R:enabled", "R:frame", "R:late"}));
}

TEST_F(HookOrderTest, ComponentsAddedDuringAFrameStartInTheNextOne)
{
    class Spawner : public Component {
    protected:
        void OnFrame(float) override
        {
            if (!mDone)
                Object().AddComponent<Recorder>().tag = "N";
            // Limits the spawning to one component; without it every frame would add another.
            mDone = true;
        }
        bool mDone = false;
    };
    GameObject& object = app.Objects().CreateObject("A");
    object.AddComponent<Spawner>();
    app.RunFrame(0.1);
    EXPECT_EQ(gLog, (Log{"R:created", "R:enabled"})); // tag set after AddComponent returned
    gLog.clear();
    app.RunFrame(0.1);
    EXPECT_EQ(gLog, (Log{"N:start", "N:frame", "N:late"}));
}

TEST_F(HookOrderTest, EachFrameHooksRunInCreationOrderAndAllFramesBeforeLate)
{
    GameObject& a = app.Objects().CreateObject("A");
    GameObject& b = app.Objects().CreateObject("B");
    // B gets its component first although object A is older, so the expected order follows the
    // creation of components, not of objects.
    AddRecorder(b, "B");
    AddRecorder(a, "A");
    gLog.clear();
    app.RunFrame(0.1);
    EXPECT_EQ(gLog, (Log{"B:start", "A:start", "B:frame", "A:frame", "B:late", "A:late"}));
}

// Leaving the inner scope destroys the Application. Kept objects are no exception here: they too
// get disabled and destroyed, after the scene's own object.
TEST_F(HookOrderTest, TeardownDisablesAndDestroysEverything)
{
    {
        Application local;
        GameObject& object = local.Objects().CreateObject("A");
        object.AddComponent<Recorder>();
        GameObject& kept = local.Objects().CreateObject("K");
        kept.KeepAcrossScenes();
        kept.AddComponent<Recorder>().tag = "K";
        gLog.clear();
    }
    EXPECT_EQ(gLog, (Log{"R:disabled", "R:destroyed", "K:disabled", "K:destroyed"}));
}

} // namespace
} // namespace engine
