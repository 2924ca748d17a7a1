#pragma once

#include <string>
#include <vector>

namespace platform::admob {

// Targeting of one ad request; the game sends none.
struct AdRequest {
    std::vector<std::string> keywords;
};

// The payout of a watched rewarded video.
struct Reward {
    double Amount = 1;
    std::string Type = "coins";
};

enum class AdSize { Banner };      // 320 x 50
enum class AdPosition { Bottom };

} // namespace platform::admob
