#pragma once

#include <string>
#include <string_view>

namespace parkfuse::server {

// The frame of every console page: head, style, navigation, notice and the little script.
// Everything is inline: the console fetches nothing from anywhere.
class ConsoleLayout {
public:
    struct Frame {
        std::string_view title;
        std::string_view active; // the navigation entry's path; empty on the login page
        std::string_view csrf;   // for the sign-out form; empty when signed out
        std::string_view notice; // a line above the content, plain text
        bool failure = false;    // the notice reports a refusal
    };

    static std::string Page(const Frame& frame, std::string_view body);
    // The hidden field that every form of a session carries.
    static std::string CsrfField(std::string_view csrf);
};

} // namespace parkfuse::server
