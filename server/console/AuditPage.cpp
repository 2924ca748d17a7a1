/*
 * Renders the latest audit entries as one HTML table, in the order the store returns them.
 */
#include "server/console/AuditPage.h"

#include "server/console/Html.h"
#include "server/store/AuditStore.h"

namespace parkfuse::server {

std::string AuditPage::Render(const ConsoleRequest&)
{
    std::string html = "<section class=\"panel\"><h2>Changes (latest " + std::to_string(kShown)
        + ")</h2><div class=\"scroll\"><table><tr><th>Time</th><th>Session</th><th>Change</th><th>Detail</th></tr>";
    for (const auto& entry : AuditStore(mDatabase).Latest(kShown)) {
        // Details can hold text an operator typed, such as a promotion link, so the columns are
        // escaped like any other input.
        html += "<tr><td>" + Html::Escape(Html::Time(entry.at)) + "</td><td>" + Html::Escape(entry.session) + "</td><td>"
            + Html::Escape(entry.action) + "</td><td>" + Html::Escape(entry.detail) + "</td></tr>";
    }
    return html + "</table></div></section>";
}

} // namespace parkfuse::server
