/*
 * Builds the console's page of held accounts and carries out the operator's decisions on them.
 * Render reads the holds from HoldStore and makes a panel for each held account from the small
 * helpers above it, then a table of recent decisions. Each button is a small form of its own that
 * posts the user and the wanted change back to /holds, where Act reads the same two fields. Act
 * leaves the decision to HoldStore and writes the audit entry inside that call. The page keeps no
 * state between requests beyond its database reference.
 */
#include "server/console/HeldAccountsPage.h"

#include "engine/net/QueryText.h"
#include "server/console/ConsoleLayout.h"
#include "server/console/Html.h"
#include "server/rules/HoldStore.h"
#include "server/store/AuditStore.h"
#include "server/store/PayoutStore.h"

namespace parkfuse::server {
namespace {

// Escapes its text, so callers pass plain text and never ready markup; cells that hold a link, a
// tag or a form are therefore written out by hand in Render.
std::string Cell(const std::string& text, bool number = false)
{
    return std::string(number ? "<td class=\"n\">" : "<td>") + Html::Escape(text) + "</td>";
}

std::string AccountLink(const std::string& userId)
{
    // The id is escaped for the query first and for HTML second, because a browser undoes them in
    // the opposite order: it reads the attribute, then the URL inside it.
    return "<a href=\"/accounts?q=" + Html::Escape(net::QueryText::Escape(userId)) + "\">" + Html::Escape(userId)
        + "</a>";
}

// Only the user id is escaped here. The action, button, style and question go into the markup as
// they are, so they must stay fixed texts without quotes or angle brackets.
std::string DecisionForm(const ConsoleRequest& request, const std::string& userId, std::string_view action,
    std::string_view button, std::string_view style, std::string_view question)
{
    return "<form method=\"post\" action=\"/holds\" data-confirm=\"" + std::string(question) + "\">"
        + ConsoleLayout::CsrfField(request.session.csrf) + "<input type=\"hidden\" name=\"user\" value=\""
        + Html::Escape(userId) + "\"><input type=\"hidden\" name=\"do\" value=\"" + std::string(action)
        + "\"><button class=\"" + std::string(style) + "\" type=\"submit\">" + std::string(button) + "</button></form>";
}

std::string StateTag(HoldStore::State state)
{
    // Green is for cleared accounts alone; any other state, held or blocked, shows red.
    const char* colour = state == HoldStore::State::Cleared ? "green" : "red";
    return "<span class=\"tag " + std::string(colour) + "\">" + std::string(HoldStore::NameOf(state)) + "</span>";
}

// The account's waiting withdrawals: how many, and what they cost.
std::string Waiting(Database& database, const std::string& userId)
{
    int64_t count = 0;
    int64_t cost = 0;
    std::string currency;
    // Costs are summed in thousandths and turned into units only in the result: two pending
    // payouts of 5000 and 7500 give 12500, shown as "2 (12.5 " and then the currency.
    for (const auto& payout : PayoutStore(database).OfAccount(userId)) {
        if (payout.status == "pending") {
            ++count;
            cost += payout.cost;
            currency = payout.currency;
        }
    }
    return count == 0 ? "none" : std::to_string(count) + " (" + Html::Amount(cost) + " " + currency + ")";
}

} // namespace

std::string HeldAccountsPage::EvidenceTable(Database& database, const std::string& userId)
{
    const auto evidence = HoldStore(database).EvidenceOf(userId);
    // Without evidence the result is an empty string, so the caller gets no lone header row.
    if (evidence.empty()) {
        return {};
    }
    std::string html = "<div class=\"scroll\"><table><tr><th>Rule</th><th>Source</th><th class=\"n\">Times</th>"
                       "<th class=\"n\">Claimed</th><th class=\"n\">Allowed</th><th>First</th><th>Last</th>"
                       "<th class=\"hide-s\">Last detail</th></tr>";
    for (const auto& row : evidence) {
        html += "<tr>" + Cell(row.rule) + Cell(row.source) + Cell(std::to_string(row.count), true)
            + Cell(Html::Amount(row.claimed), true) + Cell(Html::Amount(row.allowed), true)
            + Cell(Html::Time(row.firstAt)) + Cell(Html::Time(row.lastAt)) + "<td class=\"hide-s\">"
            + Html::Escape(row.detail) + "</td></tr>";
    }
    return html + "</table></div>";
}

std::string HeldAccountsPage::Render(const ConsoleRequest& request)
{
    HoldStore holds(mDatabase);
    // The list is asked for with kShown, while the heading takes its number from CountHeld, so the
    // heading can name more accounts than there are panels.
    const auto held = holds.Held(kShown);
    std::string html = "<section class=\"panel\"><h2>Held: " + std::to_string(holds.CountHeld())
        + "</h2><p class=\"muted\">Their diamond gains broke an earning rule: the game could not have paid them. "
          "Their withdrawals wait here until the account is cleared; blocking it puts it on the black list.</p>";
    if (held.empty()) {
        html += "<p class=\"muted\">No account is held.</p>";
    }
    html += "</section>";
    for (const auto& hold : held) {
        // Each panel reads the database again for its withdrawals and its evidence, so raising
        // kShown adds two lookups for every further account.
        html += "<section class=\"panel\" id=\"h" + Html::Escape(hold.userId) + "\"><h2>" + AccountLink(hold.userId)
            + " " + StateTag(hold.state) + "</h2><div class=\"inner\"><table><tr><th>Held since</th>"
            + Cell(Html::Time(hold.heldAt)) + "</tr><tr><th>Changes that broke a rule</th>"
            + Cell(std::to_string(hold.breaks)) + "</tr><tr><th>Withdrawals waiting</th>"
            + Cell(Waiting(mDatabase, hold.userId)) + "</tr></table></div><br>" + EvidenceTable(mDatabase, hold.userId)
            + "<br><div class=\"actions\">"
            + DecisionForm(request, hold.userId, "clear", "Clear", "ok",
                "Clear this account? Its withdrawals can then be approved.")
            + DecisionForm(request, hold.userId, "block", "Block", "no",
                "Block this account? It goes on the black list.")
            + "</div></section>";
    }
    const auto decided = holds.Decided(kDecidedShown);
    if (!decided.empty()) {
        html += "<section class=\"panel\"><h2>Decided (latest " + std::to_string(kDecidedShown)
            + ")</h2><div class=\"scroll\"><table><tr><th>Account</th><th>State</th><th>Decided</th>"
              "<th class=\"n\">Breaks</th><th></th></tr>";
        for (const auto& hold : decided) {
            // A blocked account still gets a Clear button, which is the way back off the black
            // list; other rows leave the last cell empty.
            html += "<tr><td>" + AccountLink(hold.userId) + "</td><td>" + StateTag(hold.state) + "</td>"
                + Cell(Html::Time(hold.decidedAt)) + Cell(std::to_string(hold.breaks), true) + "<td>"
                + (hold.state == HoldStore::State::Blocked
                        ? DecisionForm(request, hold.userId, "clear", "Clear", "ok",
                            "Clear this account and take it off the black list?")
                        : std::string())
                + "</td></tr>";
        }
        html += "</table></div></section>";
    }
    return html;
}

ConsoleOutcome HeldAccountsPage::Act(const ConsoleRequest& request)
{
    const std::string user = request.Form("user");
    const std::string action = request.Form("do");
    // Must come before the choice below, which takes everything that is not "clear" as a block.
    if (action != "clear" && action != "block") {
        return {"Unknown change.", true, {}};
    }
    const auto decision = action == "clear" ? HoldStore::Decision::Clear : HoldStore::Decision::Block;
    // The audit entry goes through the connection that Decide hands to the callback, not through a
    // separate use of mDatabase, so it is written as part of carrying out the decision.
    const bool done = HoldStore(mDatabase).Decide(user, decision, request.now, [&](Connection& connection, const HoldStore::Hold&) {
        AuditStore::Record(connection, request.Audit(action + " held account", "account " + user));
    });
    // Reached, for example, when a page left open still offers a decision that was made meanwhile;
    // the operator gets a refusal notice.
    if (!done) {
        return {"Account " + user + " was decided already (or is not held).", true, {}};
    }
    return {action == "clear" ? "Account " + user + " cleared; its withdrawals can be approved."
                              : "Account " + user + " blocked.",
        false, {}};
}

} // namespace parkfuse::server
