#pragma once

#include "server/http/HttpAnswer.h"

#include <string>
#include <string_view>

namespace parkfuse::server {

// The console's kinds of HTTP answer, all with the headers that keep its pages private.
class ConsoleAnswer {
public:
    static HttpAnswer Page(int status, std::string html);
    // 303 to a path of the console.
    static HttpAnswer Redirect(std::string_view location);
    // A plain refusal page.
    static HttpAnswer Refusal(int status, std::string_view message);
    // A Set-Cookie value: HttpOnly, SameSite=Strict, for the whole console; 0 seconds removes it.
    static std::string Cookie(std::string_view name, std::string_view value, int64_t seconds);
};

} // namespace parkfuse::server
