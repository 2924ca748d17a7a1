#pragma once

#include "support/DriverSession.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace dialog_testing {

using nlohmann::json;

// One run of the real game headless on the data folder `data`, its device clock starting at
// `clock`, with quick simulated ads (videos of one second), driven one line at a time.
class PlayedGame {
public:
    PlayedGame(const testing_support::TempFolder& data, const std::string& clock)
        : mSession(PARKFUSE_BIN_DIR "/parkfuse", Args(data, clock))
    {
    }

    static std::vector<std::string> Args(const testing_support::TempFolder& data, const std::string& clock)
    {
        std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", data.Path().string(),
                                         "--no-backend", "--seed", "7", "--dt", "0.05", "--clock", clock};
        for (const char* network : {"admob", "mopub", "vendor"}) {
            args.insert(args.end(), {"--set", std::string("ads_") + network + "_latency=0.1"});
            args.insert(args.end(), {"--set", std::string("ads_") + network + "_video_length=1"});
        }
        return args;
    }

    // A command that must succeed; its answer.
    json Do(const json& command)
    {
        json reply = mSession.Send(command);
        EXPECT_TRUE(!reply.is_discarded() && reply.value("ok", false)) << command.dump() << " -> " << reply.dump();
        return reply.is_discarded() ? json::object() : reply;
    }

    json State() { return Do({{"cmd", "state"}}); }
    void Wait(double seconds) { Do({{"cmd", "wait"}, {"seconds", seconds}}); }
    void Frames(int n) { Do({{"cmd", "frames"}, {"n", n}}); }
    void Tap(const std::string& node) { Do({{"cmd", "tap"}, {"node", node}}); }
    // The text a node's label shows ("" for none).
    std::string Text(const std::string& node) { return Do({{"cmd", "find"}, {"node", node}}).value("text", ""); }
    bool Visible(const std::string& node) { return Do({{"cmd", "find"}, {"node", node}}).value("visible", false); }
    bool Interactable(const std::string& node)
    {
        return Do({{"cmd", "find"}, {"node", node}}).value("interactable", false);
    }
    // Width of a node on screen, in reference units.
    float Width(const std::string& node)
    {
        const json rect = Do({{"cmd", "find"}, {"node", node}}).value("rect", json::array());
        return rect.size() == 4 ? rect[2].get<float>() : -1.f;
    }
    // The names of a node's children that are active, in their order.
    std::vector<std::string> ActiveChildren(const std::string& node)
    {
        std::vector<std::string> names;
        const json tree = Do({{"cmd", "tree"}, {"node", node}});
        const json nodes = tree.value("tree", json::array());
        const json root = nodes.empty() ? json::object() : nodes.front();
        for (const json& child : root.value("children", json::array()))
            if (child.value("active", false))
                names.push_back(child.value("name", ""));
        return names;
    }

    // The loading sequence, then the main scene and its board (which starts half a second later).
    void ToMain() { Frames(170); }
    // The first player's tutorial: two cars bought and merged, the level-2 car onto the track and
    // off again. Until it is done only the board is open.
    void PassTutorial()
    {
        Tap("**/buttonBuy");
        Tap("**/buttonBuy");
        Drag(0, 1);
        Do({{"cmd", "drag"}, {"from", "**/Place1"}, {"to", "**/Track"}, {"frames", 6}});
        Frames(2);
        Tap("**/cancelButton");
    }
    // Four cars and three merges: car level 3, which unlocks the first assistant and completes
    // the first achievement. The first two cars and merge are the tutorial's.
    void ReachLevelThree()
    {
        PassTutorial();
        Tap("**/buttonBuy");
        Tap("**/buttonBuy");
        Drag(0, 2);
        Drag(2, 1);
        DismissReward();
    }
    void Drag(int from, int to)
    {
        Do({{"cmd", "drag"}, {"from", "**/Place" + std::to_string(from)}, {"to", "**/Place" + std::to_string(to)},
            {"frames", 6}});
    }
    // The next video is watched to its end; starts nothing.
    void NextVideoRewards() { Do({{"cmd", "ads"}, {"next", "reward"}}); }

    // Closes the reward dialog when a collection opened one on top.
    void DismissReward()
    {
        const json dialogs = State().value("dialogs", json::array());
        if (!dialogs.empty() && dialogs.back() == "Reward")
            Do({{"cmd", "key"}, {"key", "Escape"}});
    }
    void Screenshot(const std::string& path) { Do({{"cmd", "screenshot"}, {"path", path}}); }

    int Quit() { return mSession.Quit(); }

private:
    testing_support::DriverSession mSession;
};

} // namespace dialog_testing
