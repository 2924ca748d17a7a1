/*
 * Shows the service settings and the earning rules as two separate forms and saves what the
 * operator changed. Both forms post to /settings, and the hidden "do" field tells Act which one
 * was sent: "rules" goes to ActOnRules, anything else is handled as the service settings. Saving
 * walks the stored entries, not the posted fields, so a field with an unknown name is ignored.
 * Only values that differ from the stored ones are written, and each write is followed by an audit
 * entry. The notice returned lists what was changed or refused.
 */
#include "server/console/SettingsPage.h"

#include "server/console/ConsoleLayout.h"
#include "server/console/Html.h"
#include "server/rules/RuleSettings.h"
#include "server/store/AuditStore.h"
#include "server/store/SettingsStore.h"

namespace parkfuse::server {
namespace {

// The one switch among the settings.
bool IsSwitch(std::string_view name)
{
    return name == "closeGlobalDraw";
}

// A name without a caption gives an empty text, and Render then shows the bare name, so a new
// setting appears in the form even before it is described here.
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
    // The form is built from whatever entries the store returns; each entry's name is also its
    // field name, which Act uses to find the value again.
    for (const auto& [name, value] : SettingsStore(mDatabase).Load().Entries()) {
        const std::string caption(Caption(name));
        html += "<label>" + Html::Escape(name) + (caption.empty() ? "" : " <small>" + Html::Escape(caption) + "</small>");
        if (IsSwitch(name)) {
            // The option values are the stored texts "false" and "true", so Act can compare and
            // save them like any other setting. With a stored value that is neither, no option is
            // marked and a browser shows the first, off.
            html += "<select name=\"" + Html::Escape(name) + "\"><option value=\"false\""
                + (value == "false" ? " selected" : "") + ">off</option><option value=\"true\""
                + (value == "true" ? " selected" : "") + ">on</option></select>";
        } else {
            html += "<input type=\"text\" name=\"" + Html::Escape(name) + "\" value=\"" + Html::Escape(value) + "\">";
        }
        html += "</label>";
    }
    return html + "</div><br><button class=\"go\" type=\"submit\">Save settings</button></form></section>"
        + RulesForm(request);
}

std::string SettingsPage::RulesForm(const ConsoleRequest& request)
{
    std::string html = "<section class=\"panel\"><h2>Earning rules</h2><p class=\"muted\">Each diamond gain an "
                       "application reports is held against the game's own tables. A gain the game could not have "
                       "paid holds the account (its withdrawals wait) or is refused.</p><form method=\"post\" "
                       "action=\"/settings\">"
        + ConsoleLayout::CsrfField(request.session.csrf) + "<input type=\"hidden\" name=\"do\" value=\"rules\"><div class=\"grid\">";
    for (const auto& [appKey, settings] : RuleSettingsStore(mDatabase).List()) {
        const bool refuse = settings.action == RuleSettings::Action::Refuse;
        // The field names are "action_" and "on_" followed by the application's key. ActOnRules
        // puts the same names together, so a change of prefix has to be made in both places.
        html += "<label>" + Html::Escape(appKey) + " <small>a broken rule</small><select name=\"action_"
            + Html::Escape(appKey) + "\"><option value=\"hold\"" + (refuse ? "" : " selected")
            + ">holds the account</option><option value=\"refuse\"" + (refuse ? " selected" : "")
            + ">refuses the change</option></select></label><label>" + Html::Escape(appKey)
            + " <small>the rules</small><select name=\"on_" + Html::Escape(appKey) + "\"><option value=\"on\""
            + (settings.on ? " selected" : "") + ">on</option><option value=\"off\"" + (settings.on ? "" : " selected")
            + ">off</option></select></label>";
    }
    return html + "</div><br><button class=\"go\" type=\"submit\">Save earning rules</button></form></section>";
}

ConsoleOutcome SettingsPage::ActOnRules(const ConsoleRequest& request)
{
    RuleSettingsStore store(mDatabase);
    std::string changed;
    for (const auto& [appKey, settings] : store.List()) {
        // Starts as a copy of the stored settings, so a field missing from the form leaves its
        // part as it was.
        RuleSettings wanted = settings;
        const std::string action = request.Form("action_" + appKey);
        const std::string on = request.Form("on_" + appKey);
        // Form gives an empty text for an absent field, and here empty means no change; only a
        // text that names no action is refused.
        if (!action.empty()) {
            const auto named = RuleSettings::ActionNamed(action);
            if (!named) {
                return {"Not saved: the action of " + appKey + " must be hold or refuse.", true, {}};
            }
            wanted.action = *named;
        }
        if (on == "on" || on == "off") {
            wanted.on = on == "on";
        } else if (!on.empty()) {
            return {"Not saved: the rules of " + appKey + " must be on or off.", true, {}};
        }
        // An unchanged application is skipped, which keeps the audit log free of entries that
        // changed nothing.
        if (wanted.action == settings.action && wanted.on == settings.on) {
            continue;
        }
        store.Set(appKey, wanted);
        AuditStore(mDatabase).Record(request.Audit("set earning rules",
            appKey + ": " + std::string(RuleSettings::NameOf(wanted.action)) + ", " + (wanted.on ? "on" : "off")));
        changed += (changed.empty() ? "" : ", ") + appKey;
    }
    return {changed.empty() ? "Nothing changed." : "Saved the earning rules of " + changed + ".", false, {}};
}

ConsoleOutcome SettingsPage::Act(const ConsoleRequest& request)
{
    if (request.Form("do") == "rules") {
        return ActOnRules(request);
    }
    SettingsStore settings(mDatabase);
    std::string changed;
    std::string refused;
    for (const auto& [name, value] : settings.Load().Entries()) {
        // Form returns an empty text both for an absent field and for one sent empty. The separate
        // search tells them apart: an absent field leaves the setting alone, while an empty one
        // asks for it to be set to empty.
        bool present = false;
        for (const auto& field : request.form) {
            present = present || field.first == name;
        }
        const std::string wanted = request.Form(name);
        if (!present || wanted == value) {
            continue;
        }
        // Set returns an error text when it refuses a value. The loop goes on to the next setting,
        // so one bad value does not hold back the others.
        if (auto error = settings.Set(name, wanted)) {
            refused += (refused.empty() ? "" : "; ") + *error;
            continue;
        }
        // Runs only after Set has accepted the value; the entry keeps both the old and the new
        // text, such as "false" -> "true".
        AuditStore(mDatabase).Record(request.Audit("set " + name, "\"" + value + "\" -> \"" + wanted + "\""));
        changed += (changed.empty() ? "" : ", ") + name;
    }
    // One refusal makes the whole outcome a failure, but the notice also names what was saved: if
    // one setting is refused and inviteUrl accepted, it ends with "(saved: inviteUrl)".
    if (!refused.empty()) {
        return {"Not saved: " + refused + (changed.empty() ? "" : " (saved: " + changed + ")"), true, {}};
    }
    return {changed.empty() ? "Nothing changed." : "Saved: " + changed + ".", false, {}};
}

} // namespace parkfuse::server
