/*
 * Exercises the lazily made singleton components: Instance makes the component on first use, puts
 * it on a root object shared by the services, and runs init once for each component made. The
 * tests follow one service through a scene load, destruction, disposal and quitting.
 * CountingService counts its init calls in a static, which the fixture sets back before each test,
 * while every test gets an application of its own.
 */
#include "support/GameApp.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/Singleton.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Vornhal;

namespace {

class CountingService : public Singleton<CountingService> {
public:
    static inline int inits = 0;
    CountingService* seenInInit = nullptr;

protected:
    void init() override
    {
        ++inits;
        // Asks for the instance while it is still being set up. The pointer has to be stored
        // before init runs, or this call would find none and start making another.
        seenInInit = Instance();
    }
};

class OtherService : public Singleton<OtherService> {};

class NeverMadeService : public Singleton<NeverMadeService> {};

std::size_t HostCount(engine::Application& app)
{
    std::size_t hosts = 0;
    // Looks at root objects alone; the comparison adds 1 for a match and 0 otherwise.
    for (std::size_t i = 0; i < app.Objects().RootCount(); ++i)
        hosts += app.Objects().Root(i).Name() == "[Singleton Manager]";
    return hosts;
}

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { CountingService::inits = 0; }
    game_testing::GameApp app;
};

} // namespace

TEST_F(SingletonTest, ServicesShareOneHostThatSurvivesSceneLoads)
{
    auto* a = CountingService::Instance();
    auto* b = OtherService::Instance();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(&a->Object(), &b->Object());
    EXPECT_EQ(HostCount(app.App()), 1u);
    EXPECT_TRUE(a->Object().KeptAcrossScenes());
    EXPECT_EQ(CountingService::Instance(), a);
    EXPECT_EQ(CountingService::inits, 1);
    EXPECT_EQ(a->seenInInit, a) << "init sees the stored instance";

    // Frames run between the load and the checks, so the host has to outlive the change of scene
    // and not just the call.
    app->Scenes().LoadScene("Elsewhere");
    app.Frames(2);
    EXPECT_EQ(CountingService::Instance(), a);
    EXPECT_EQ(CountingService::inits, 1);
}

TEST_F(SingletonTest, DestroyedComponentIsMadeAnewWithInit)
{
    auto* first = CountingService::Instance();
    first->Destroy();
    EXPECT_TRUE(CountingService::IsDisposed()) << "marked for destruction counts as none";
    // No frame has run since Destroy, so the replacement is made while the old component is merely
    // marked. After the frame below just the new one may be left on the host.
    auto* second = CountingService::Instance();
    EXPECT_NE(second, first);
    EXPECT_EQ(CountingService::inits, 2);
    app.Frames(1);
    EXPECT_EQ(CountingService::Instance(), second);
    EXPECT_EQ(second->Object().GetComponents<CountingService>().size(), 1u);

    CountingService::Dispose();
    EXPECT_TRUE(CountingService::IsDisposed());
    app.Frames(1);
    EXPECT_EQ(HostCount(app.App()), 1u) << "the host stays";
    EXPECT_NE(CountingService::Instance(), nullptr);
    EXPECT_EQ(CountingService::inits, 3);
}

TEST_F(SingletonTest, ExInstanceCastsAndRefusesAWrongType)
{
    EXPECT_EQ(&CountingService::ExInstance<CountingService>(), CountingService::Instance());
    EXPECT_THROW(CountingService::ExInstance<OtherService>(), std::bad_cast);
}

TEST_F(SingletonTest, NothingIsMadeOnceTheApplicationQuits)
{
    // Has to come before Quit: afterwards Instance still hands out what exists but makes nothing
    // new.
    auto* live = CountingService::Instance();
    app->Quit();
    EXPECT_TRUE(NeverMadeService::appQuiting());
    EXPECT_EQ(CountingService::Instance(), live) << "a live instance is still given";
    EXPECT_EQ(NeverMadeService::Instance(), nullptr);
    // A null result is not enough; the refused request must not leave a component on the host
    // either.
    EXPECT_TRUE(live->Object().GetComponents<NeverMadeService>().empty());
}
