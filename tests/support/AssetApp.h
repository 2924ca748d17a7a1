#pragma once

#include "engine/app/Application.h"
#include "support/AssetFolder.h"

namespace testing_support {

// An application whose only asset root is a fresh temporary folder; fixtures derive from it.
class AssetApp {
protected:
    static engine::ApplicationParts PartsFor(const AssetFolder& folder)
    {
        engine::ApplicationParts parts;
        parts.assetRoots = {folder.Root()};
        return parts;
    }

    AssetFolder assets;
    engine::Application app{PartsFor(assets)};
};

} // namespace testing_support
