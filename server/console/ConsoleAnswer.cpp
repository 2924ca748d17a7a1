/*
 * Builds the console's HTTP answers. Redirect and Refusal are made through Page, which calls
 * Secure, so a header added there reaches all three; Cookie only formats a header value for its
 * caller to attach.
 */
#include "server/console/ConsoleAnswer.h"

#include "server/console/ConsoleLayout.h"

namespace parkfuse::server {
namespace {

void Secure(HttpAnswer& answer)
{
    // Keeps account data out of the browser's cache.
    answer.headers.emplace_back("Cache-Control", "no-store");
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    answer.headers.emplace_back("X-Frame-Options", "DENY");
    answer.headers.emplace_back("Referrer-Policy", "no-referrer");
    // Nothing from outside: the style and the script are in the page.
    answer.headers.emplace_back("Content-Security-Policy",
        "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:;"
        " form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
}

} // namespace

HttpAnswer ConsoleAnswer::Page(int status, std::string html)
{
    HttpAnswer answer{status, std::move(html), 0, "text/html; charset=utf-8", {}};
    Secure(answer);
    return answer;
}

HttpAnswer ConsoleAnswer::Redirect(std::string_view location)
{
    // After a 303 the browser fetches the new location with GET, so reloading that page doesn't
    // post the form again.
    HttpAnswer answer = Page(303, {});
    answer.headers.emplace_back("Location", std::string(location));
    return answer;
}

HttpAnswer ConsoleAnswer::Refusal(int status, std::string_view message)
{
    ConsoleLayout::Frame frame;
    frame.title = "Refused";
    frame.notice = message;
    frame.failure = true;
    return Page(status, ConsoleLayout::Page(frame, "<p><a href=\"/\">Back to the console</a></p>"));
}

// Zero seconds makes the browser drop the cookie. The name and value go in unescaped, so they must
// not contain a semicolon.
std::string ConsoleAnswer::Cookie(std::string_view name, std::string_view value, int64_t seconds)
{
    return std::string(name) + "=" + std::string(value) + "; Path=/; Max-Age=" + std::to_string(seconds)
        + "; HttpOnly; SameSite=Strict";
}

} // namespace parkfuse::server
