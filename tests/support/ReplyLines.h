#pragma once

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// The driver's replies: one JSON value a line (discarded values where a line is not JSON).
inline std::vector<nlohmann::json> ReplyLines(const std::string& text)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

} // namespace testing_support
