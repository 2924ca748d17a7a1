/*
 * Lists the withdrawals that await a decision and carries out the operator's answer. Rendering
 * turns each pending payout into a table row whose small forms post its id and an action back to
 * the same path. Acting checks those two fields, leaves the decision to PayoutStore and turns its
 * result into a message. Nothing is kept between the two steps, so a posted decision may meet a
 * payout that has changed since the page was drawn.
 */
#include "server/console/WithdrawalsPage.h"

#include "engine/net/QueryText.h"
#include "server/console/ConsoleLayout.h"
#include "server/console/Html.h"
#include "server/store/AuditStore.h"
#include "server/store/PayoutStore.h"

#include <charconv>

namespace parkfuse::server {
namespace {

// The texts go into the markup unescaped, so callers pass fixed strings without quotes or angle
// brackets. The action must be one that Act accepts.
std::string DecisionForm(const ConsoleRequest& request, int64_t id, std::string_view action, std::string_view button,
    std::string_view style, std::string_view question)
{
    return "<form method=\"post\" action=\"/withdrawals\" data-confirm=\"" + std::string(question) + "\">"
        + ConsoleLayout::CsrfField(request.session.csrf) + "<input type=\"hidden\" name=\"id\" value=\""
        + std::to_string(id) + "\"><input type=\"hidden\" name=\"do\" value=\"" + std::string(action)
        + "\"><button class=\"" + std::string(style) + "\" type=\"submit\">" + std::string(button) + "</button></form>";
}

// A held account's request waits: no approval until the account is cleared.
std::string HeldMark(const std::string& userId)
{
    return "<a class=\"tag red\" href=\"/holds#h" + Html::Escape(net::QueryText::Escape(userId))
        + "\" title=\"The account broke an earning rule; clear it first\">held</a>";
}

} // namespace

std::string WithdrawalsPage::Render(const ConsoleRequest& request)
{
    PayoutStore payouts(mDatabase);
    const auto pending = payouts.Pending(kShown);
    // The heading has a count of its own, apart from the rows fetched with kShown: with 250
    // waiting it says 250 above 200 rows.
    std::string html = "<section class=\"panel\"><h2>Waiting: " + std::to_string(payouts.CountPending())
        + "</h2>";
    if (pending.empty()) {
        return html + "<p class=\"muted\">No withdrawal is waiting.</p></section>";
    }
    html += "<div class=\"scroll\"><table><tr><th>#</th><th>Asked</th><th>Account</th><th class=\"n\">Cost</th>"
            "<th class=\"hide-s\">Product</th><th class=\"hide-s\">Country</th><th>Phone</th><th>E-mail</th><th></th></tr>";
    for (const auto& payout : pending) {
        // The account shows as the first 8 characters of its id, while the link carries the whole
        // id. A held account gets the mark in place of the Approve form; Reject stays available.
        html += "<tr id=\"w" + std::to_string(payout.id) + "\"><td>" + std::to_string(payout.id) + "</td><td>"
            + Html::Escape(Html::Time(payout.createdAt)) + "</td><td><a href=\"/accounts?q="
            + Html::Escape(net::QueryText::Escape(payout.userId)) + "\">" + Html::Escape(payout.userId.substr(0, 8))
            + "</a></td><td class=\"n\">" + Html::Escape(Html::Amount(payout.cost) + " " + payout.currency)
            + "</td><td class=\"hide-s\">" + std::to_string(payout.productId) + "</td><td class=\"hide-s\">"
            + std::to_string(payout.countryId) + "</td><td>" + Html::Escape(payout.phone) + "</td><td>"
            + Html::Escape(payout.email) + "</td><td><div class=\"actions\">"
            + (payout.held ? HeldMark(payout.userId)
                           : DecisionForm(request, payout.id, "approve", "Approve", "ok", "Approve this withdrawal as paid?"))
            + DecisionForm(request, payout.id, "reject", "Reject", "no",
                "Reject this withdrawal and return the diamonds?")
            + "</div></td></tr>";
    }
    return html + "</table></div></section>";
}

ConsoleOutcome WithdrawalsPage::Act(const ConsoleRequest& request)
{
    const std::string text = request.Form("id");
    const std::string action = request.Form("do");
    int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be one number: "12x" parses as 12 but stops before the end, and a value
    // beyond 64 bits sets the error. Both are refused before the store is touched.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()
        || (action != "approve" && action != "reject")) {
        return {"Unknown change.", true, {}};
    }
    // Only the two known actions get this far, so anything but approve means reject.
    const auto decision = action == "approve" ? PayoutStore::Decision::Approve : PayoutStore::Decision::Reject;
    const auto result = PayoutStore(mDatabase).Decide(id, decision, request.now,
        [&](Connection& connection, const PayoutStore::Payout& payout) {
            // Written through the connection that Decide hands in, not one taken from mDatabase,
            // and with the payout as the store passed it, not as the form described it.
            AuditStore::Record(connection,
                request.Audit(action + " withdrawal",
                    "#" + text + " of " + payout.userId + ": " + Html::Amount(payout.cost) + " " + payout.currency));
        });
    switch (result) {
    case PayoutStore::Result::Done:
        return {"Withdrawal #" + text + (action == "approve" ? " approved." : " rejected; the diamonds are returned."),
            false, {}};
    // A second click or another operator's earlier decision ends here.
    case PayoutStore::Result::NotPending:
        return {"Withdrawal #" + text + " was decided already (or does not exist).", true, {}};
    case PayoutStore::Result::AccountHeld:
        return {"Withdrawal #" + text + " waits: its account is held for breaking an earning rule; clear the account"
                " first.", true, {}};
    // Leaves the switch for the return below it, the one refusal that concerns the refund of a
    // rejection.
    case PayoutStore::Result::RefundTooLarge:
        break;
    }
    return {"Withdrawal #" + text + " not rejected: the balance cannot take the refund.", true, {}};
}

} // namespace parkfuse::server
