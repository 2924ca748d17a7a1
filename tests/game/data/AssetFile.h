#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

// The shipped data asset "Data/<name>", parsed; discarded JSON when missing or broken.
inline nlohmann::json LoadDataAsset(const std::string& name)
{
    std::ifstream in(std::string(PARKFUSE_SOURCE_DIR) + "/assets/Data/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}
