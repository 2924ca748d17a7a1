/*
 * Wraps a page's HTML in the console's common frame: head with the style, header with navigation,
 * notice, body and script. The whole document is built as one string, so a page needs no further
 * request for its style or script. Callers fill a Frame and hand over finished markup;
 * ConsoleHandler does so both for the pages and for sign-in. The session's token also serves as a
 * switch: when frame.csrf is empty, the links and the sign-out button are left out.
 */
#include "server/console/ConsoleLayout.h"

#include "server/console/Html.h"

#include <array>
#include <utility>

namespace parkfuse::server {
namespace {

// Kept apart from the page list in ConsoleHandler: a new page needs an entry here to get a link,
// and the path must equal the page's Path(), which also decides the highlight. The size is fixed
// at 7, so a further entry needs a higher count, while removing one without lowering the count
// leaves an empty link.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kNavigation{{
    {"/", "Overview"},
    {"/accounts", "Accounts"},
    {"/withdrawals", "Withdrawals"},
    {"/holds", "Held accounts"},
    {"/settings", "Settings"},
    {"/ads", "Ads"},
    {"/audit", "Audit log"},
}};

// The game's palette: ink on cream paper under a sky band, orange for the main action,
// green to confirm, blue for the rest, red to refuse.
constexpr std::string_view kStyle = R"css(
:root{--ink:#2F3545;--soft:#8A93A6;--cream:#FFF1D6;--paper:#FFF7E8;--orange:#FF8A3D;--orange-lip:#D9692A;
--green:#4CC46A;--green-lip:#2F9E4B;--blue:#3DB4F2;--blue-lip:#2389C7;--gold:#FFD45A;--red:#F0392F;--red-lip:#C9362C}
*{box-sizing:border-box}
body{margin:0;font:15px/1.45 "DejaVu Sans",Verdana,sans-serif;color:var(--ink);background:var(--cream)}
header{background:linear-gradient(#5EC8FF,#C4EEFF);padding:10px 14px 0}
header h1{margin:0 0 8px;font-size:20px;color:#fff;text-shadow:0 2px 0 var(--blue-lip)}
nav{display:flex;flex-wrap:wrap;gap:6px;align-items:center;padding-bottom:10px}
nav a{padding:6px 12px;border-radius:999px;background:rgba(255,255,255,.9);color:var(--ink);text-decoration:none;font-weight:bold;font-size:14px}
nav a.on{background:var(--orange);color:#fff;box-shadow:0 3px 0 var(--orange-lip)}
nav form{margin-left:auto}
main{max-width:1100px;margin:0 auto;padding:14px}
.panel{background:#fff;border-radius:18px;padding:14px 16px;margin:0 0 14px;box-shadow:0 3px 0 #1B24331C,0 8px 18px #1B243312}
.panel h2{margin:0 0 10px;font-size:17px;overflow-wrap:anywhere}
a{color:var(--blue-lip)}
.inner{background:var(--paper);border-radius:12px;padding:10px}
.notice{padding:10px 14px;border-radius:12px;margin:0 0 14px;background:#E3F7E7;border:2px solid var(--green)}
.notice.bad{background:#FDE3E1;border-color:var(--red)}
.tiles{display:grid;grid-template-columns:repeat(auto-fit,minmax(150px,1fr));gap:10px}
.tile{background:var(--paper);border-radius:14px;padding:10px 12px}
.tile b{display:block;font-size:26px;color:var(--orange-lip);overflow-wrap:anywhere}
.tile span{color:var(--soft);font-size:13px}
.charts{display:grid;grid-template-columns:repeat(auto-fit,minmax(280px,1fr));gap:12px}
figure.chart{margin:0;background:var(--paper);border-radius:14px;padding:8px}
figure.chart figcaption{font-weight:bold;font-size:14px;margin-bottom:4px}
figure.chart svg{width:100%;height:auto;display:block}
svg text{font-size:9px;fill:var(--ink);text-anchor:middle}
svg text.l{fill:var(--soft)}
.scroll{overflow-x:auto}
table{border-collapse:collapse;width:100%;font-size:14px}
th,td{text-align:left;padding:7px 8px;border-bottom:1px solid #EFE4CF;vertical-align:top;overflow-wrap:anywhere}
th{color:var(--soft);font-weight:normal;font-size:13px}
td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}
.muted{color:var(--soft)}
.tag{display:inline-block;padding:1px 8px;border-radius:999px;font-size:12px;background:var(--paper)}
.tag.red{background:var(--red);color:#fff}.tag.green{background:var(--green);color:#fff}
form.row{display:flex;flex-wrap:wrap;gap:8px;align-items:flex-end;margin:0}
label{display:flex;flex-direction:column;font-size:13px;color:var(--soft);gap:3px}
input[type=text],input[type=password],input[type=number],input[type=url],select{font:inherit;color:var(--ink);padding:8px 10px;border:2px solid #EFE4CF;border-radius:10px;background:#fff;min-width:0}
input:focus,select:focus{outline:none;border-color:var(--blue)}
button{font:inherit;font-weight:bold;color:#fff;border:0;border-radius:12px;padding:8px 16px;cursor:pointer;background:var(--blue);box-shadow:0 3px 0 var(--blue-lip)}
button.go{background:var(--orange);box-shadow:0 3px 0 var(--orange-lip)}
button.ok{background:var(--green);box-shadow:0 3px 0 var(--green-lip)}
button.no{background:var(--red);box-shadow:0 3px 0 var(--red-lip)}
button.flat{background:rgba(255,255,255,.9);color:var(--ink);box-shadow:none;padding:6px 12px;border-radius:999px;font-size:14px}
button:active{transform:translateY(2px);box-shadow:none}
button:disabled{opacity:.6}
.actions{display:flex;gap:6px;flex-wrap:wrap}.actions .tag{align-self:center;text-decoration:none;padding:4px 12px}
.grid{display:grid;grid-template-columns:repeat(auto-fit,minmax(220px,1fr));gap:10px}
.grid label{justify-content:flex-end}
.login{max-width:360px;margin:40px auto}
.login form{display:flex;flex-direction:column;gap:12px}
@media (max-width:600px){main{padding:10px}.panel{padding:12px}th,td{padding:6px 5px}.hide-s{display:none}}
)css";

// Asks before a change marked with data-confirm and keeps a form from being sent twice.
constexpr std::string_view kScript = R"js(
document.addEventListener('submit', function (event) {
  var form = event.target;
  var question = form.getAttribute('data-confirm');
  if (question && !window.confirm(question)) { event.preventDefault(); return; }
  form.querySelectorAll('button').forEach(function (b) { b.disabled = true; });
});
)js";

} // namespace

// The field name csrf is the one ConsoleHandler reads from a posted form, so a form that posts to
// the console has to include this field. The result is markup ready to insert, with the token
// already escaped.
std::string ConsoleLayout::CsrfField(std::string_view csrf)
{
    return "<input type=\"hidden\" name=\"csrf\" value=\"" + Html::Escape(csrf) + "\">";
}

// frame.title and frame.notice are plain text and are escaped here; body goes in as it is, so the
// caller must have escaped the values in it. Escaping it here would show its tags as text.
std::string ConsoleLayout::Page(const Frame& frame, std::string_view body)
{
    std::string html = "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
                       "<title>"
        + Html::Escape(frame.title) + " - Parkfuse console</title><style>" + std::string(kStyle)
        + "</style></head><body><header><h1>Parkfuse console</h1>";
    if (!frame.csrf.empty()) {
        html += "<nav>";
        // A frame.active that equals none of the paths highlights no link.
        for (const auto& [path, name] : kNavigation) {
            html += "<a href=\"" + std::string(path) + "\"" + (path == frame.active ? " class=\"on\"" : "") + ">"
                + std::string(name) + "</a>";
        }
        // Sign-out is a form rather than a link because ConsoleHandler::Route accepts it only as a
        // post with the session's token.
        html += "<form method=\"post\" action=\"/logout\">" + CsrfField(frame.csrf)
            + "<button class=\"flat\" type=\"submit\">Sign out</button></form></nav>";
    } else {
        // The empty nav keeps the header's lower spacing: the style gives header no bottom padding
        // and nav 10px.
        html += "<nav></nav>";
    }
    html += "</header><main>";
    if (!frame.notice.empty()) {
        // A failure changes only the class: the same paragraph turns from green to red.
        html += std::string("<p class=\"notice") + (frame.failure ? " bad" : "") + "\" role=\"status\">"
            + Html::Escape(frame.notice) + "</p>";
    }
    // The script listens on the document, where submit events bubble up, so one handler serves the
    // forms in the body and the sign-out form. A declined question returns before the buttons are
    // disabled, leaving the form usable. Buttons are disabled before the browser gathers the
    // form's data, so a button's own name and value would not be sent; a form has to put its
    // action in a hidden field.
    html += std::string(body) + "</main><script>" + std::string(kScript) + "</script></body></html>";
    return html;
}

} // namespace parkfuse::server
