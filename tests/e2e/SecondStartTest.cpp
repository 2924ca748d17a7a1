#include "support/ChildProcess.h"
#include "support/DriverReplies.h"
#include "support/LiveProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using testing_support::LiveProcess;

std::vector<std::string> GameArgs(const testing_support::TempFolder& data)
{
    return {"--headless", "--script", "-", "--data-dir", data.Path().string(), "--no-backend", "--dt", "0.1"};
}

json Ask(LiveProcess& game, const std::string& command)
{
    game.SendLine(command);
    return json::parse(game.ReadLine(), nullptr, false);
}

TEST(SecondStartTest, ASecondGameOnTheSameDataFolderSaysSoAndAKilledOneBlocksNothing)
{
    testing_support::TempFolder data;
    LiveProcess first(PARKFUSE_BIN_DIR "/parkfuse", GameArgs(data));
    ASSERT_TRUE(first.Started());
    ASSERT_EQ(Ask(first, R"({"cmd":"frames","n":2})").value("ok", false), true);

    // Given no commands (its input closed at once): one that wrongly started would run none and exit 0.
    LiveProcess second(PARKFUSE_BIN_DIR "/parkfuse", GameArgs(data), true);
    second.CloseInput();
    const std::string said = second.ReadAll();
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_NE(said.find("Parkfuse is already running on the data folder " + data.Path().string()), std::string::npos)
        << said;
    EXPECT_NE(said.find("(process " + std::to_string(first.Pid()) + ")"), std::string::npos) << said;

    // The first one plays on, untouched.
    EXPECT_EQ(Ask(first, R"({"cmd":"state"})").value("ok", false), true);

    // A kill leaves the lock file behind but no lock: the next start plays.
    first.Kill();
    EXPECT_EQ(first.Wait(), -1);
    const auto next = testing_support::RunProcess(PARKFUSE_BIN_DIR "/parkfuse", GameArgs(data),
                                                  "{\"cmd\":\"state\"}\n{\"cmd\":\"quit\"}\n");
    EXPECT_EQ(next.exitCode, 0);
    const auto replies = testing_support::DriverReplies(next.out);
    ASSERT_EQ(replies.size(), 2u) << next.out;
    EXPECT_EQ(replies[0].value("ok", false), true);
    EXPECT_TRUE(replies[0].contains("scene"));
}

} // namespace
