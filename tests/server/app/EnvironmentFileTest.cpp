/*
 * Checks which lines of an environment file become values, and how a missing file, a readable one
 * and a path that cannot be read as a file differ in result and error text.
 */
#include "server/app/EnvironmentFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace parkfuse::server {
namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

// The lines systemd takes from an EnvironmentFile=, and what it makes of them.
TEST(EnvironmentFileTest, ReadsTheAssignmentsSystemdReads)
{
    // Only the first equals sign splits a line, so the secret keeps its own. Spaces around name
    // and value and the carriage return are dropped, as are names that start with a digit or
    // contain a hyphen.
    const auto values = EnvironmentFile::Parse(
        "# a comment\n"
        "; another\n"
        "\n"
        "PARKFUSE_SERVER_DB=/var/lib/parkfuse/server.sqlite3\n"
        "  PARKFUSE_SERVER_LISTEN = 127.0.0.1:8787  \r\n"
        "#PARKFUSE_SERVER_SEED_FILE=/commented/out\n"
        "PARKFUSE_SERVER_APP_SECRET=app=secret,other=x\n"
        "SINGLE='a \"b\" \\\\ c'\n"
        "DOUBLE=\"a \\\"b\\\" \\\\ c\"\n"
        "EMPTY=\n"
        "not an assignment\n"
        "9LEADING_DIGIT=x\n"
        "BAD-NAME=x\n"
        "TWICE=first\n"
        "TWICE=second");
    // Both quoted inputs hold two backslashes before the c. Single quotes keep both, while double
    // quotes turn the pair into one and also unescape the inner quotes. Of two assignments to one
    // name, the later wins.
    const EnvironmentFile::Values expected = {
        {"PARKFUSE_SERVER_DB", "/var/lib/parkfuse/server.sqlite3"},
        {"PARKFUSE_SERVER_LISTEN", "127.0.0.1:8787"},
        {"PARKFUSE_SERVER_APP_SECRET", "app=secret,other=x"},
        {"SINGLE", "a \"b\" \\\\ c"},
        {"DOUBLE", "a \"b\" \\ c"},
        {"EMPTY", ""},
        {"TWICE", "second"},
    };
    EXPECT_EQ(values, expected);
}

TEST(EnvironmentFileTest, AMissingFileIsEmptyAndAnUnreadableOneSaysSo)
{
    TempFolder dir;
    std::string error;
    // The file does not exist yet: the result is an empty set of values, not a failure.
    const auto missing = EnvironmentFile::Read((dir / "server.env").string(), error);
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->empty());

    WriteFile(dir / "server.env", "PARKFUSE_SERVER_DB=/srv/db.sqlite3\n");
    const auto present = EnvironmentFile::Read((dir / "server.env").string(), error);
    ASSERT_TRUE(present.has_value());
    EXPECT_EQ(present->at("PARKFUSE_SERVER_DB"), "/srv/db.sqlite3");

    // A directory exists but cannot be read as a file, so the result has no value and the error
    // names the path.
    EXPECT_FALSE(EnvironmentFile::Read(dir.Path().string(), error).has_value());
    EXPECT_NE(error.find("cannot read " + dir.Path().string()), std::string::npos) << error;
}

// The build tree's programs (every test's) never act on an installed service's database.
TEST(EnvironmentFileTest, OnlyAnInstalledServerHasOne)
{
    EXPECT_EQ(EnvironmentFile::InstalledPath(), "");
}

} // namespace
} // namespace parkfuse::server
