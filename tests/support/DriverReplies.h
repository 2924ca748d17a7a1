#pragma once

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// The driver's replies, one JSON value a line (discarded values where a line is not JSON).
inline std::vector<nlohmann::json> DriverReplies(const std::string& out)
{
    std::vector<nlohmann::json> replies;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        replies.push_back(nlohmann::json::parse(line, nullptr, false));
    return replies;
}

} // namespace testing_support
