/*
 * Builds the console's account view as HTML and carries out the changes posted from it. Render
 * looks up the search text and passes the account it finds to Details, which appends one panel
 * after another, with the lists read from stores over the shared mDatabase. Forms come back to
 * Act, where the hidden "do" field picks the change; its outcome leads back to the same search, so
 * the next Render shows the new state. Act checks neither session nor form token itself:
 * ConsoleHandler::Route has done so before it calls a page.
 */
#include "server/console/AccountsPage.h"

#include "engine/net/QueryText.h"
#include "server/console/CloudSavesSection.h"
#include "server/console/ConsoleLayout.h"
#include "server/console/HeldAccountsPage.h"
#include "server/console/Html.h"
#include "server/rules/HoldStore.h"
#include "server/store/AccountStore.h"
#include "server/store/BalanceStore.h"
#include "server/store/PayoutStore.h"
#include "server/store/ReportStore.h"

namespace parkfuse::server {
namespace {

// The id is escaped twice because it passes through two syntaxes: first for the query, so that an
// id like a&b stays one value of q, then for the HTML attribute around it. The visible text needs
// only the second.
std::string AccountLink(const std::string& userId)
{
    return "<a href=\"/accounts?q=" + Html::Escape(net::QueryText::Escape(userId)) + "\">" + Html::Escape(userId)
        + "</a>";
}

// Escapes the text itself, so callers pass it raw and must not pass markup; the invitations table
// writes its td by hand for that reason. The class n right-aligns numbers in the console's style
// sheet.
std::string Cell(const std::string& text, bool number = false)
{
    return std::string(number ? "<td class=\"n\">" : "<td>") + Html::Escape(text) + "</td>";
}

} // namespace

std::string AccountsPage::Render(const ConsoleRequest& request)
{
    const std::string q = request.Query("q");
    std::string html = "<section class=\"panel\"><h2>Find an account</h2><form class=\"row\" method=\"get\" action=\"/accounts\">"
                       "<label>User id or invite code<input type=\"text\" name=\"q\" autocomplete=\"off\" value=\""
        + Html::Escape(q) + "\"></label><button class=\"go\" type=\"submit\">Search</button></form></section>";
    if (q.empty()) {
        return html;
    }
    AccountStore accounts(mDatabase);
    // The user id wins: text that is one account's id and another's invite code finds the first.
    auto account = accounts.Find(q);
    if (!account) {
        account = accounts.FindByInviteCode(q);
    }
    if (!account) {
        return html + "<section class=\"panel\"><p class=\"muted\">No account has the user id or invite code \""
            + Html::Escape(q) + "\".</p></section>";
    }
    return html + Details(*account, request);
}

std::string AccountsPage::Details(const Account& account, const ConsoleRequest& request)
{
    std::string html = "<section class=\"panel\"><h2>Account " + Html::Escape(account.userId) + " "
        + (account.blocked ? "<span class=\"tag red\">blocked</span>" : "<span class=\"tag green\">active</span>")
        + "</h2><div class=\"grid\"><div class=\"inner\"><table>";
    html += "<tr><th>App</th>" + Cell(account.appKey) + "</tr>";
    html += "<tr><th>Created</th>" + Cell(Html::Time(account.createdAt)) + "</tr>";
    html += "<tr><th>Invite code</th>" + Cell(account.inviteCode) + "</tr>";
    html += "<tr><th>Invited by</th>" + Cell(account.fromInviteCode.empty() ? "-" : account.fromInviteCode) + "</tr>";
    html += "<tr><th>Invited</th>" + Cell(std::to_string(account.inviteAmount)) + "</tr>";
    html += "<tr><th>Invite rewards</th>" + Cell(Html::Amount(account.inviteReward)) + "</tr>";
    html += "</table></div><div class=\"inner\"><table><tr><th>Currency</th><th class=\"n\">Balance</th></tr>";
    for (const auto& balance : BalanceStore(mDatabase).List(account.userId)) {
        html += "<tr>" + Cell(balance.currency) + Cell(Html::Amount(balance.amount), true) + "</tr>";
    }
    // The form offers the opposite of the current state: a blocked account posts do=unblock. The
    // user id travels in a hidden field because the form posts to plain /accounts, without the q
    // of the search.
    html += "</table><br><form class=\"row\" method=\"post\" action=\"/accounts\" data-confirm=\""
        + std::string(account.blocked ? "Unblock this account?" : "Block this account?") + "\">"
        + ConsoleLayout::CsrfField(request.session.csrf) + "<input type=\"hidden\" name=\"user\" value=\""
        + Html::Escape(account.userId) + "\"><input type=\"hidden\" name=\"do\" value=\""
        + (account.blocked ? "unblock" : "block") + "\">"
        + (account.blocked ? "<button class=\"ok\" type=\"submit\">Unblock</button>"
                           : "<button class=\"no\" type=\"submit\">Block</button>")
        + "</form></div></div></section>";

    if (const auto hold = HoldStore(mDatabase).Find(account.userId)) {
        // A decidedAt of 0 means there is no decision time to show, so that part is left out.
        html += "<section class=\"panel\"><h2>Earning rules: " + std::string(HoldStore::NameOf(hold->state))
            + "</h2><p class=\"muted\">Last broken " + Html::Escape(Html::Time(hold->heldAt))
            + (hold->decidedAt > 0 ? ", decided " + Html::Escape(Html::Time(hold->decidedAt)) : std::string())
            + ". <a href=\"/holds\">Held accounts</a></p>"
            + HeldAccountsPage::EvidenceTable(mDatabase, account.userId) + "</section>";
    }

    html += "<section class=\"panel\"><h2>Ledger (latest " + std::to_string(kLedgerRows)
        + ")</h2><div class=\"scroll\"><table><tr><th>Time</th><th>Currency</th><th class=\"n\">Change</th><th>Source</th></tr>";
    for (const auto& row : ReportStore(mDatabase).Ledger(account.userId, kLedgerRows)) {
        // The sign is written here and Amount gets the size alone: a delta of -250 gives "-"
        // followed by Amount(250).
        html += "<tr>" + Cell(Html::Time(row.at)) + Cell(row.currency)
            + Cell((row.delta > 0 ? "+" : "-") + Html::Amount(row.delta > 0 ? row.delta : -row.delta), true)
            + Cell(row.source) + "</tr>";
    }
    html += "</table></div></section>";

    html += "<section class=\"panel\"><h2>Invitations</h2><div class=\"scroll\"><table><tr><th>Invited account</th><th>Joined</th></tr>";
    // Invitees are found through this account's invite code, not its user id.
    for (const auto& invitee : AccountStore(mDatabase).Invitees(account.inviteCode)) {
        html += "<tr><td>" + AccountLink(invitee.userId) + "</td>" + Cell(Html::Time(invitee.createdAt)) + "</tr>";
    }
    html += "</table></div></section>";

    html += "<section class=\"panel\"><h2>Withdrawals</h2><div class=\"scroll\"><table><tr><th>#</th><th>Asked</th>"
            "<th>Product</th><th class=\"n\">Cost</th><th>State</th></tr>";
    for (const auto& payout : PayoutStore(mDatabase).OfAccount(account.userId)) {
        html += "<tr>" + Cell(std::to_string(payout.id)) + Cell(Html::Time(payout.createdAt))
            + Cell(std::to_string(payout.productId)) + Cell(Html::Amount(payout.cost) + " " + payout.currency, true)
            + Cell(payout.status) + "</tr>";
    }
    html += "</table></div></section>";
    return html + CloudSavesSection::Render(mDatabase, account, request);
}

ConsoleOutcome AccountsPage::Act(const ConsoleRequest& request)
{
    const std::string user = request.Form("user");
    const std::string action = request.Form("do");
    const std::string back = "/accounts?q=" + net::QueryText::Escape(user);
    // Removing a save branches off before the checks below, which know only block and unblock;
    // Remove does its own.
    if (action == CloudSavesSection::kRemoveAction) {
        return CloudSavesSection::Remove(mDatabase, request, back);
    }
    // Needed because the SetBlocked call below treats whatever is not "block" as an unblock;
    // without this check a mistyped action would lift a block.
    if (action != "block" && action != "unblock") {
        return {"Unknown change.", true, back};
    }
    if (!AccountStore(mDatabase).Find(user)) {
        return {"No such account.", true, back};
    }
    AccountStore(mDatabase).SetBlocked(user, action == "block");
    // Recorded after the change, so a SetBlocked that throws leaves no entry.
    AuditStore(mDatabase).Record(request.Audit(action, "account " + user));
    return {action == "block" ? "Account blocked." : "Account unblocked.", false, back};
}

} // namespace parkfuse::server
