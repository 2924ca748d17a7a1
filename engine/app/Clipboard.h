#pragma once

#include "engine/app/EngineSystem.h"

#include <string>

namespace engine {

// The system clipboard when a window is open; otherwise (headless runs, tests) a copy buffer of
// the application's own, so copying always works and can be read back.
class Clipboard final : public EngineSystem {
public:
    static Clipboard& Of(Application& app);

    // True when a real display (not the dummy or offscreen driver) is open.
    static bool HasDisplay();

    void SetText(const std::string& text);
    std::string GetText() const;

private:
    std::string mText;
};

} // namespace engine
