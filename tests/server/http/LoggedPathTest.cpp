/*
 * Each raw path in a table goes through LoggedPath and must come back as the text beside it; a
 * mismatch prints the raw path.
 */
#include "server/http/LoggedPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace parkfuse::server {
namespace {

// Paths the service does not know reach the log without digits, addresses or odd bytes.
TEST(LoggedPathTest, MasksDigitRunsAddressesAndOddBytes)
{
    struct Case {
        std::string path;
        std::string logged;
    };
    // The eighty-letter row is cut after 64 characters, its slash included. In the next row 72
    // characters stand before the @, yet nothing is cut, so the limit counts the masked text.
    const std::vector<Case> cases{
        {"/5559876543210/victim.person@example.org", "/#/*@..."},
        {"/wp-admin/setup-config.php", "/wp-admin/setup-config.php"},
        {"/user/+15550100/x", "/user/..."},
        {"/a1b22c333/", "/a#b#c#/"},
        {"victim@example.org", "*@..."},
        {"/" + std::string(80, 'a') + "/victim.person@example.org", "/" + std::string(63, 'a') + "..."},
        {"/" + std::string(40, 'a') + "/" + std::string(30, 'b') + "@x.test", "/" + std::string(40, 'a') + "/*@..."},
        {"/x\x1b[31m", "/x..."},
        {"%2e%2e/etc", "-..."},
        {"", "-"},
        {"/api/extApi/h5/userInfo", "/api/extApi/h#/userInfo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoggedPath(c.path), c.logged) << c.path;
    }
}

} // namespace
} // namespace parkfuse::server
