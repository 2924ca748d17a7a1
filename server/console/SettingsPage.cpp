#include "server/console/SettingsPage.h"

#include "server/console/ConsoleLayout.h"
#include "server/console/Html.h"
#include "server/store/AuditStore.h"
#include "server/store/SettingsStore.h"

namespace parkfuse::server {
namespace {

// The one switch among the settings.
bool IsSwitch(std::string_view name)
{
    return name == "closeGlobalDraw";
}

std::string_view Caption(std::string_view name)
{
    if (name == "forceVersion") {
        return "Lowest client version accepted (empty: any)";
    }
    if (name == "updateUrl") {
        return "Where an outdated client is sent to update";
    }
    if (name == "closeGlobalDraw") {
        return "Cash-out closed for everyone";
    }
    if (name == "inviteUrl") {
        return "Invite link ({code} stands for the code)";
    }
    if (name == "inviteRewardAmount") {
        return "Paid to the inviter per invited player";
    }
    if (name == "fillInviteRewardAmount") {
        return "Paid to a player who enters an inviter's code";
    }
    if (name == "dailyCreditLimit") {
        return "Most that one account may be credited in a UTC day";
    }
    return "";
}

} // namespace

std::string SettingsPage::Render(const ConsoleRequest& request)
{
    std::string html = "<section class=\"panel\"><h2>Service settings</h2><form method=\"post\" action=\"/settings\">"
        + ConsoleLayout::CsrfField(request.session.csrf) + "<input type=\"hidden\" name=\"do\" value=\"save\"><div class=\"grid\">";
    for (const auto& [name, value] : SettingsStore(mDatabase).Load().Entries()) {
        const std::string caption(Caption(name));
        html += "<label>" + Html::Escape(name) + (caption.empty() ? "" : " <small>" + Html::Escape(caption) + "</small>");
        if (IsSwitch(name)) {
            html += "<select name=\"" + Html::Escape(name) + "\"><option value=\"false\""
                + (value == "false" ? " selected" : "") + ">off</option><option value=\"true\""
                + (value == "true" ? " selected" : "") + ">on</option></select>";
        } else {
            html += "<input type=\"text\" name=\"" + Html::Escape(name) + "\" value=\"" + Html::Escape(value) + "\">";
        }
        html += "</label>";
    }
    return html + "</div><br><button class=\"go\" type=\"submit\">Save settings</button></form></section>";
}

ConsoleOutcome SettingsPage::Act(const ConsoleRequest& request)
{
    SettingsStore settings(mDatabase);
    std::string changed;
    std::string refused;
    for (const auto& [name, value] : settings.Load().Entries()) {
        bool present = false;
        for (const auto& field : request.form) {
            present = present || field.first == name;
        }
        const std::string wanted = request.Form(name);
        if (!present || wanted == value) {
            continue;
        }
        if (auto error = settings.Set(name, wanted)) {
            refused += (refused.empty() ? "" : "; ") + *error;
            continue;
        }
        AuditStore(mDatabase).Record(request.Audit("set " + name, "\"" + value + "\" -> \"" + wanted + "\""));
        changed += (changed.empty() ? "" : ", ") + name;
    }
    if (!refused.empty()) {
        return {"Not saved: " + refused + (changed.empty() ? "" : " (saved: " + changed + ")"), true, {}};
    }
    return {changed.empty() ? "Nothing changed." : "Saved: " + changed + ".", false, {}};
}

} // namespace parkfuse::server
