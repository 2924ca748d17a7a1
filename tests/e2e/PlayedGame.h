#pragma once

#include "support/DriverSession.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace dialog_testing {

using nlohmann::json;

// One run of the real game headless on the data folder `data`, its device clock starting at
// `clock`, with quick simulated ads (videos of one second), driven one line at a time.
class PlayedGame {
public:
    // `extra`: more flags, after the usual ones; with a "--backend" among them the game goes online.
    PlayedGame(const testing_support::TempFolder& data, const std::string& clock,
               const std::vector<std::string>& extra = {})
        : mSession(PARKFUSE_BIN_DIR "/parkfuse", Args(data, clock, extra))
    {
    }

    static std::vector<std::string> Args(const testing_support::TempFolder& data, const std::string& clock,
                                         const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", data.Path().string(),
                                         "--seed", "7", "--dt", "0.05", "--clock", clock};
        if (std::find(extra.begin(), extra.end(), "--backend") == extra.end())
            args.push_back("--no-backend");
        args.insert(args.end(), extra.begin(), extra.end());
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

    // The loading sequence, then the main scene; the earnings of a time away (cars on the track
    // earn while the game is closed) collected when their dialog covers the screen.
    void ToMain()
    {
        Frames(120);
        if (TopDialog() == "Offline") {
            Tap("**/OfflineDialog/Frame/buttonCollect");
            Frames(2);
        }
    }
    // A first start's tutorial played as the player does: two cars bought, merged into the first
    // level-2 car (its reward dialog closed), that car onto the track. It leaves that car on the
    // track at Place1, car level 2 and level 2's 500 diamonds; the other screens open only after it.
    void PassTutorial()
    {
        ASSERT_EQ(State().at("guidePassed"), false);
        Tap("**/buttonBuy");
        Tap("**/buttonBuy");
        Drag(0, "Place1");
        Drag(1, "Track");
        CloseLevelUpReward();
        const json state = State();
        ASSERT_EQ(state.at("guidePassed"), true) << state.dump();
        EXPECT_EQ(state.at("level"), 2);
        EXPECT_EQ(state.at("diamonds"), 500.0);
        EXPECT_EQ(state.at("board"), json::parse(R"([{"effective":true,"id":2,"index":1,"placeType":1}])"));
        ASSERT_EQ(state.at("dialogs"), json::array()) << "nothing covers the board";
    }
    // After the tutorial: its car off the track, two more cars and two more merges make car level 3,
    // which unlocks the first assistant and completes the first achievement.
    void ReachLevelThree()
    {
        Tap("**/cancelButton");
        Tap("**/buttonBuy");
        Tap("**/buttonBuy");
        Drag(0, "Place2");
        Drag(2, "Place1");
        CloseLevelUpReward();
    }
    // A level-up's reward dialog covers the screen: closed by its button once that shows.
    void CloseLevelUpReward()
    {
        Do({{"cmd", "until"}, {"node", "**/RewardDialog"}, {"visible", true}, {"timeout", 3}});
        Wait(2.1);
        Tap("**/RewardDialog/Frame/buttonClose");
        Frames(2);
    }
    // The next video is watched to its end; starts nothing.
    void NextVideoRewards() { Do({{"cmd", "ads"}, {"next", "reward"}}); }

    // The topmost open dialog, "" for none (back() of an empty array is undefined).
    std::string TopDialog()
    {
        const json dialogs = State().value("dialogs", json::array());
        return dialogs.empty() ? std::string() : dialogs.back().get<std::string>();
    }
    // The last active child of a node, "" for none.
    std::string LastActiveChild(const std::string& node)
    {
        const std::vector<std::string> names = ActiveChildren(node);
        return names.empty() ? std::string() : names.back();
    }
    // Closes the reward dialog when a collection opened one on top, once its close button shows
    // (the back key waits for it too).
    void DismissReward()
    {
        if (TopDialog() != "Reward")
            return;
        Do({{"cmd", "until"}, {"node", "**/RewardDialog/Frame/buttonClose"}, {"visible", true}, {"timeout", 5}});
        Do({{"cmd", "key"}, {"key", "Escape"}});
    }
    // A car dragged from a parking place to another node.
    void Drag(int from, const std::string& to)
    {
        Do({{"cmd", "drag"}, {"from", "**/Place" + std::to_string(from)}, {"to", "**/" + to}, {"frames", 6}});
    }
    void Screenshot(const std::string& path) { Do({{"cmd", "screenshot"}, {"path", path}}); }

    int Quit() { return mSession.Quit(); }

private:
    testing_support::DriverSession mSession;
};

} // namespace dialog_testing
