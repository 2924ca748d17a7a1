#pragma once

#include "support/TempFolder.h"

#include <filesystem>
#include <string>

namespace testing_support {

// A temporary asset root: Write("Scenes/Tiny.json", text) makes the folders it needs.
class AssetFolder {
public:
    const std::filesystem::path& Root() const { return mFolder.Path(); }

    std::filesystem::path Write(const std::string& relative, const std::string& text) const
    {
        const auto file = mFolder / relative;
        std::filesystem::create_directories(file.parent_path());
        WriteFile(file, text);
        return file;
    }

private:
    TempFolder mFolder;
};

} // namespace testing_support
