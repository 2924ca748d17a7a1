#include "engine/app/Application.h"
#include "engine/app/EngineSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts its passes; the first one may add more systems, as a first use of the clipboard does
// from inside a tap.
class Recorder : public engine::EngineSystem {
public:
    Recorder(std::vector<char>& log, char name, int adds) : mLog(log), mName(name), mAdds(adds) {}
    void OnInput(engine::Application& app) override
    {
        mLog.push_back(mName);
        for (; mAdds > 0; --mAdds)
            app.AddSystem(std::make_unique<Recorder>(mLog, static_cast<char>(mName + 1), 0));
    }
    void OnDraw(engine::Application&) override { ++draws; }
    int draws = 0;

private:
    std::vector<char>& mLog;
    char mName;
    int mAdds;
};

} // namespace

TEST(ApplicationSystemsTest, ASystemAddedDuringAFrameJoinsItSafely)
{
    engine::Application app;
    std::vector<char> log;
    auto& first = static_cast<Recorder&>(app.AddSystem(std::make_unique<Recorder>(log, 'a', 20)));
    app.RunFrame(1.0 / 60.0);
    // The twenty new systems moved the list many times over; each still had its input pass.
    EXPECT_EQ(log.size(), 21u);
    EXPECT_EQ(first.draws, 1);
    app.RunFrame(1.0 / 60.0);
    EXPECT_EQ(log.size(), 42u);
}
