#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = PARKFUSE_SOURCE_DIR "/assets";

std::set<std::string> TableKeys()
{
    std::ifstream in(kAssets / "Data" / "LanguageData.json");
    const json table = json::parse(in);
    std::set<std::string> keys;
    for (const auto& row : table.at("propertys"))
        keys.insert(row.at("key").get<std::string>());
    return keys;
}

// Words a player reads: Latin or CJK letters; numbers, signs and the game's name need no table.
bool HasWords(const std::string& text)
{
    static const std::regex exempt("x\\d+|Parkfuse");
    const bool letters = std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalpha(u) || (u >= 0xE4 && u <= 0xE9); // CJK ideographs start with these bytes
    });
    return letters && !std::regex_match(text, exempt);
}

// Every word that a template or scene shows comes from the text table: a label's own text is
// looked up by LocalizedText, a template's words by Caption, and both name keys of the table.
TEST(TextCoverageTest, EveryWordInTheViewsIsAKeyOfTheTextTable)
{
    const std::set<std::string> keys = TableKeys();
    std::vector<std::string> problems;
    const auto check = [&](const json& node, const std::string& where, auto& self) -> void {
        const std::string here = where + "/" + node.value("name", std::string("?"));
        bool localized = false;
        std::string labelText;
        bool hasLabel = false;
        for (const auto& component : node.value("components", json::array())) {
            const std::string type = component.value("type", "");
            const std::string placeholder = component.value("placeholder", "");
            // A text input's placeholder is read too; an example of what to type (a mail address,
            // a phone number) is no word.
            if (type == "TextInput" && placeholder.find('@') == std::string::npos && placeholder.rfind('+', 0) != 0) {
                hasLabel = true;
                labelText = placeholder;
            }
            if (type == "Label") {
                hasLabel = true;
                labelText = component.value("text", "");
            } else if (type == "LocalizedText") {
                localized = true;
                const std::string key = component.value("key", "");
                if (!key.empty() && !keys.count(key))
                    problems.push_back(here + ": key \"" + key + "\" is not in the table");
            } else if (type == "Caption") {
                const std::string text = component.value("text", "");
                if (HasWords(text) && !keys.count(text))
                    problems.push_back(here + ": caption \"" + text + "\" is not in the table");
            }
        }
        if (hasLabel && HasWords(labelText)) {
            if (!localized)
                problems.push_back(here + ": \"" + labelText + "\" is shown without LocalizedText");
            else if (!keys.count(labelText))
                problems.push_back(here + ": \"" + labelText + "\" is not in the table");
        }
        for (const auto& child : node.value("children", json::array()))
            self(child, here, self);
    };
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        const std::string name = entry.path().filename().string();
        const std::string folder = entry.path().parent_path().filename().string();
        // The widget gallery is a developer's page; the simulated ad networks speak for the ads.
        if (entry.path().extension() != ".json" || folder == "Data" || name == "Gallery.json" || name == "Stage.json")
            continue;
        std::ifstream in(entry.path());
        const json view = json::parse(in, nullptr, false);
        ASSERT_FALSE(view.is_discarded()) << entry.path();
        ++files;
        const std::string where = fs::relative(entry.path(), kAssets).string();
        if (view.contains("roots")) {
            for (const auto& root : view.at("roots"))
                check(root, where, check);
        } else {
            check(view, where, check);
        }
    }
    EXPECT_GT(files, 20u);
    for (const auto& problem : problems)
        ADD_FAILURE() << problem;
}

} // namespace
