/*
 * Writes the cloud-save panel of an account and handles its Remove buttons. Each row carries its
 * own small form, posting to /accounts with the account, the save's id and kRemoveAction;
 * AccountsPage::Act recognises that action and calls Remove with the path to return to. Neither
 * method keeps state: both work on the database handed in.
 */
#include "server/console/CloudSavesSection.h"

#include "server/console/ConsoleLayout.h"
#include "server/console/Html.h"
#include "server/db/Database.h"
#include "server/store/Account.h"
#include "server/store/AuditStore.h"
#include "server/store/CloudSaveStore.h"
#include "server/store/RecoveryCodeStore.h"

#include <charconv>

namespace parkfuse::server {
namespace {

std::string Cell(const std::string& text, bool number = false)
{
    return std::string(number ? "<td class=\"n\">" : "<td>") + Html::Escape(text) + "</td>";
}

// Below 1024 the bytes are shown exactly; from there on the size is counted in tenths of a KiB
// with integers, the added 512 rounding to the nearest tenth. 2000 bytes give (20000 + 512) / 1024
// = 20, shown as 2.0 KiB.
std::string Size(int64_t bytes)
{
    if (bytes < 1024) {
        return std::to_string(bytes) + " B";
    }
    const int64_t tenths = (bytes * 10 + 512) / 1024;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " KiB";
}

} // namespace

std::string CloudSavesSection::Render(Database& database, const Account& account, const ConsoleRequest& request)
{
    const auto code = RecoveryCodeStore(database).CreatedAt(account.userId);
    std::string html = "<section class=\"panel\"><h2>Cloud saves</h2><p class=\"muted\">Recovery code: "
        + (code ? "made " + Html::Escape(Html::Time(*code)) : std::string("none")) + "</p>";
    const auto saves = CloudSaveStore(database).List(account.userId);
    if (saves.empty()) {
        return html + "<p class=\"muted\">No cloud save.</p></section>";
    }
    html += "<div class=\"scroll\"><table><tr><th>#</th><th>Saved</th><th>Received</th><th class=\"n\">Size</th>"
            "<th>Kind</th><th>Install</th><th></th></tr>";
    bool newestShown = false; // the list starts with the saves not kept aside, newest first
    for (const auto& save : saves) {
        // Depends on the list's order: three saves with aside false, false, true become newest,
        // older, kept aside. When all are aside, none is called newest.
        const std::string kind = save.aside ? "kept aside" : newestShown ? "older" : "newest";
        newestShown = newestShown || !save.aside;
        html += "<tr>" + Cell(std::to_string(save.id)) + Cell(Html::Time(save.savedAt)) + Cell(Html::Time(save.receivedAt))
            + Cell(Size(save.size), true) + Cell(kind) + Cell(save.install.substr(0, 8))
            + "<td><form class=\"row\" method=\"post\" action=\"/accounts\" data-confirm=\"Remove this cloud save?\">"
            + ConsoleLayout::CsrfField(request.session.csrf) + "<input type=\"hidden\" name=\"user\" value=\""
            + Html::Escape(account.userId) + "\"><input type=\"hidden\" name=\"save\" value=\""
            + std::to_string(save.id) + "\"><input type=\"hidden\" name=\"do\" value=\"" + std::string(kRemoveAction)
            + "\"><button class=\"no\" type=\"submit\">Remove</button></form></td></tr>";
    }
    return html + "</table></div></section>";
}

ConsoleOutcome CloudSavesSection::Remove(Database& database, const ConsoleRequest& request, const std::string& back)
{
    const std::string user = request.Form("user");
    const std::string text = request.Form("save");
    int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be one positive number: from_chars stops at the x of 12x, so end is
    // checked too, while empty or overflowing text sets error.
    if (error != std::errc() || end != text.data() + text.size() || id <= 0) {
        return {"No such cloud save.", true, back};
    }
    if (!CloudSaveStore(database).Remove(user, id)) {
        return {"No such cloud save.", true, back};
    }
    // Reached only when the store reported a removal, so the audit log gets no entry for a save
    // that was not there.
    AuditStore(database).Record(request.Audit("remove save", "account " + user + " save " + std::to_string(id)));
    return {"Cloud save removed.", false, back};
}

} // namespace parkfuse::server
