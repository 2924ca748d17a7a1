/*
 * Checks the game's notification bus: handlers are registered under a name with On, called by Emit
 * and taken away with Off. Listeners log their calls, so the tests can compare who was called and
 * in which order. The difficult cases are handlers that change the registrations while a notice is
 * being delivered, and receivers that are destroyed while still registered. The tests run inside a
 * game application and use the bus it provides through Instance.
 */
#include "support/GameApp.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Vornhal;

namespace {

struct Listener {
    std::vector<std::string> log;
    std::string name;
    NotificationCenter* bus = nullptr;

    void OnA(const NoticeArgs& args)
    {
        // The pointer is null when the notice carries no such argument, and the log entry then has
        // no number.
        const auto* value = NoticeArg<std::int32_t>(args, 0);
        log.push_back(name + "A" + (value ? std::to_string(*value) : ""));
    }
    void OnB(const NoticeArgs&) { log.push_back(name + "B"); }
    void OffSelf(const NoticeArgs&)
    {
        log.push_back(name + "off");
        // The handler is built anew here, which works because handlers are compared by receiver
        // and method.
        bus->Off("N", {this, &Listener::OffSelf});
    }
    void AddsOther(const NoticeArgs&)
    {
        log.push_back(name + "adds");
        bus->On("N", {this, &Listener::OnB});
    }
};

class ViewComponent : public engine::Component {
public:
    // Static, so that the count can still be read after the component has been freed.
    static inline int calls = 0;
    void OnNotice(const NoticeArgs&) { ++calls; }
};

class NotificationCenterTest : public ::testing::Test {
protected:
    // Declared before the bus so that the application already exists when the instance is fetched.
    game_testing::GameApp app;
    NotificationCenter& bus = *NotificationCenter::Instance();
};

} // namespace

TEST(NoticeEventTest, TwentySevenDistinctNamesEqualToThemselves)
{
    // The set drops repeats, so a name listed twice would make it smaller than 27.
    std::set<std::string_view> names(NoticeEvent::All.begin(), NoticeEvent::All.end());
    EXPECT_EQ(names.size(), 27u);
    EXPECT_EQ(NoticeEvent::FlowerAmountUpdate, "FlowerAmountUpdate");
    EXPECT_EQ(NoticeEvent::CancelEffectiveCar, "CancelEffectiveCar");
}

TEST_F(NotificationCenterTest, HandlersAreIdentifiedByReceiverAndMethod)
{
    Listener one{{}, "1"};
    Listener two{{}, "2"};
    EXPECT_TRUE((NoticeHandler{&one, &Listener::OnA} == NoticeHandler{&one, &Listener::OnA}));
    EXPECT_FALSE((NoticeHandler{&one, &Listener::OnA} == NoticeHandler{&one, &Listener::OnB}));
    EXPECT_FALSE((NoticeHandler{&one, &Listener::OnA} == NoticeHandler{&two, &Listener::OnA}));

    bus.On("N", {&one, &Listener::OnA});
    bus.On("N", {&two, &Listener::OnA});
    bus.On("N", {&one, &Listener::OnA});
    bus.Emit("N", {std::int32_t{5}});
    // One was registered twice with the same handler and is therefore called twice per notice.
    EXPECT_EQ(one.log, (std::vector<std::string>{"1A5", "1A5"}));
    EXPECT_EQ(two.log, (std::vector<std::string>{"2A5"}));

    bus.Off("N", NoticeHandler{&one, &Listener::OnA}); // made anew
    // Off removes one registration at a time: three were made, so two remain.
    EXPECT_EQ(bus.Count("N"), 2u);
    bus.Off("N", {&one, &Listener::OnB});              // never registered: nothing changes
    EXPECT_EQ(bus.Count("N"), 2u);
    bus.Off("N", {&one, &Listener::OnA});
    bus.Off("N", {&two, &Listener::OnA});
    EXPECT_FALSE(bus.Has("N")) << "an emptied entry goes";
    // Both removing from a name without handlers and emitting one are allowed and do nothing.
    bus.Off("N", {&two, &Listener::OnA});
    bus.Emit("N");
    bus.Emit(NoticeEvent::MoveCar);
    EXPECT_EQ(one.log.size(), 2u);
}

TEST_F(NotificationCenterTest, OffRemovesTheLastEqualRegistration)
{
    Listener one{{}, "1"};
    Listener two{{}, "2"};
    bus.On("N", {&one, &Listener::OnA});
    bus.On("N", {&two, &Listener::OnB});
    bus.On("N", {&one, &Listener::OnA});
    // The registrations are one, two, one. The third goes, and one's first stays.
    bus.Off("N", {&one, &Listener::OnA});
    bus.Emit("N");
    // The first registration stays ahead of two's.
    EXPECT_EQ(one.log, (std::vector<std::string>{"1A"}));
    EXPECT_EQ(two.log, (std::vector<std::string>{"2B"}));
}

TEST_F(NotificationCenterTest, ChangesDuringDeliveryCountFromTheNextEmission)
{
    Listener self{{}, "s", &bus};
    bus.On("N", {&self, &Listener::OffSelf});
    bus.On("N", {&self, &Listener::AddsOther});
    // Delivery goes by the registrations that stood when Emit began: the first handler removes
    // itself without the second being skipped, and the handler added on the way is not called yet.
    bus.Emit("N");
    EXPECT_EQ(self.log, (std::vector<std::string>{"soff", "sadds"})) << "the added handler waits";
    self.log.clear();
    bus.Emit("N");
    // This emission adds OnB a second time, which again has to wait, so "sB" appears once.
    EXPECT_EQ(self.log, (std::vector<std::string>{"sadds", "sB"})) << "the removed one is gone";
}

TEST_F(NotificationCenterTest, FreeFunctionsAndDestroyedComponents)
{
    static int freeCalls = 0;
    // The plus sign turns the lambda into a plain function pointer. It cannot capture anything,
    // which is why the counter is static.
    bus.On("N", NoticeHandler{+[](const NoticeArgs&) { ++freeCalls; }});
    auto& view = app->Objects().CreateObject("View").AddComponent<ViewComponent>();
    ViewComponent::calls = 0;
    bus.On("N", {&view, &ViewComponent::OnNotice});
    bus.Emit("N");
    EXPECT_EQ(ViewComponent::calls, 1);
    view.Object().Destroy();
    // The frame after Destroy lets the application free the object before the next notice goes
    // out.
    app.Frames(1);
    bus.Emit("N");
    EXPECT_EQ(ViewComponent::calls, 1) << "a freed receiver is never called";
    EXPECT_EQ(freeCalls, 2);
    EXPECT_EQ(bus.Count("N"), 1u) << "its registration was dropped";
}
