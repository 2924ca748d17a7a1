#pragma once

#include <string>

namespace Vornhal {

// The asset "GameOption": four view-template references. Nothing in the game requests it.
class GameOption {
public:
    std::string UITemplate;
    std::string AlertLayerTemplate;
    std::string ConfirmLayerTemplate;
    std::string WaitingPanelTemplate;

    static constexpr const char* Path = "GameOption";

    // Loaded through the services' application on the first call; empty references when the
    // asset is missing.
    static const GameOption& Value();
};

} // namespace Vornhal
