/*
 * Checks when the server opens its console, by running the real binary. The password is stored by
 * a separate admin command, so the database file is all that carries it to the server started
 * afterwards. One test follows a password from being stored to being cleared, the other gives the
 * console and the players the same address.
 */
#include "ServerProcess.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include <sys/wait.h>

namespace parkfuse::test {
namespace {

class ConsoleStartupTest : public testing::Test {
protected:
    std::string Db() const { return (mTemp.Path() / "server.sqlite3").string(); }

    // Runs admin console-password with this line on its standard input; the exit code.
    int SetPassword(const std::string& line, const std::string& flags = {})
    {
        // The path is quoted for the shell that popen() runs, and the command's output is dropped
        // because only its exit code counts.
        const std::string command = ServerProcess::Binary() + " admin console-password " + flags + " --db '" + Db()
            + "' >/dev/null 2>&1";
        FILE* pipe = popen(command.c_str(), "w");
        if (pipe == nullptr) {
            return -1;
        }
        std::fputs((line + "\n").c_str(), pipe);
        // Closes the command's input and waits for it to end, so the database is settled when this
        // returns. A command ended by a signal gives -1, like one that couldn't be started.
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testing_support::TempFolder mTemp;
};

TEST_F(ConsoleStartupTest, TheStoredPasswordTurnsTheConsoleOnAndItsRemovalOff)
{
    EXPECT_EQ(SetPassword("short"), 1) << "too short a password is refused";
    ASSERT_EQ(SetPassword("a-stored-password"), 0);

    {
        // The inner scope ends this server before the file is read and before the password is
        // cleared.
        ServerProcess server;
        ASSERT_GT(server.Start({"--listen", "127.0.0.1:0", "--console-listen", "127.0.0.1:0", "--db", Db()},
                      mTemp.Path() / "on.log"),
            0);
        const std::string line = server.NextLine();
        ASSERT_EQ(line.rfind("console on http://127.0.0.1:", 0), 0u) << line;
        httplib::Client console("127.0.0.1", std::stoi(line.substr(line.rfind(':') + 1)));
        const auto form = console.Get("/login");
        ASSERT_TRUE(form);
        EXPECT_EQ(form->status, 200);
        EXPECT_EQ(server.Terminate(), 0);
    }
    std::ifstream stored(Db(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("a-stored-password"), std::string::npos) << "only the hash is stored";

    ASSERT_EQ(SetPassword("", "--clear"), 0);
    ServerProcess server;
    ASSERT_GT(server.Start({"--listen", "127.0.0.1:0", "--console-listen", "127.0.0.1:0", "--db", Db()},
                  mTemp.Path() / "off.log"),
        0);
    // Ended before its output is read: an empty line then means that nothing was announced, not
    // that the announcement is still to come.
    EXPECT_EQ(server.Terminate(), 0);
    EXPECT_EQ(server.NextLine(), "") << "no console without a password";
}

TEST_F(ConsoleStartupTest, TheConsoleNeverTakesThePlayersAddress)
{
    ServerProcess server;
    // A fixed port, because two requests for port 0 would get different ones. With a password
    // given the console is wanted, so the server must refuse to start: Start reports 0 and the
    // exit code is 2.
    EXPECT_EQ(server.Start({"--listen", "127.0.0.1:18799", "--console-listen", "127.0.0.1:18799", "--db", Db()},
                  mTemp.Path() / "same.log", {"PARKFUSE_CONSOLE_PASSWORD=an-env-password"}),
        0);
    EXPECT_EQ(server.Terminate(), 2);
}

} // namespace
} // namespace parkfuse::test
