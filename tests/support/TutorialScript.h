#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace testing_support {

// A first start's tutorial as the player plays it, in driver commands: two cars bought and merged
// into a level-2 car on Place1, that car onto the track (the tutorial ends), the level-up's reward
// dialog closed once its button shows, the car taken off the track again. It leaves one level-2 car
// on Place1 and level 2's diamonds; until it is done, a fresh install takes no other input.
inline std::vector<nlohmann::json> TutorialCommands()
{
    return {
        {{"cmd", "wait"}, {"seconds", 0.6}}, // the board starts half a second after the main scene
        {{"cmd", "tap"}, {"node", "**/buttonBuy"}},
        {{"cmd", "tap"}, {"node", "**/buttonBuy"}},
        {{"cmd", "drag"}, {"from", "**/Place0"}, {"to", "**/Place1"}, {"frames", 4}},
        {{"cmd", "drag"}, {"from", "**/Place1"}, {"to", "**/Track"}, {"frames", 4}},
        {{"cmd", "until"}, {"node", "**/RewardDialog"}, {"visible", true}, {"timeout", 3}},
        {{"cmd", "wait"}, {"seconds", 2.1}},
        {{"cmd", "tap"}, {"node", "**/RewardDialog/Frame/buttonClose"}},
        {{"cmd", "frames"}, {"n", 2}},
        {{"cmd", "tap"}, {"node", "**/cancelButton"}},
        {{"cmd", "frames"}, {"n", 2}},
    };
}

// The same as script lines for a game reading standard input.
inline std::string TutorialScript()
{
    std::string script;
    for (const auto& command : TutorialCommands())
        script += command.dump() + "\n";
    return script;
}

} // namespace testing_support
