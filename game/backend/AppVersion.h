#pragma once

#include <string>
#include <string_view>

namespace Vornhal {

// The running app's version and the comparison of dotted version texts.
class AppVersion {
public:
    AppVersion() = delete;

    // The version text of this build ("0.1.0").
    static std::string Current();
    // <0, 0, >0 as `a` is older than, equal to or newer than `b`, comparing the dotted parts as
    // numbers ("1.0.10" is newer than "1.0.9"; a missing part counts as 0). A part that is not a
    // number is compared by its leading digits, then as text.
    static int Compare(std::string_view a, std::string_view b);
};

} // namespace Vornhal
