/*
 * Renders the console's start page: tiles with current figures, then bar charts of the last days.
 * One ReportStore result feeds both the tiles for today and the charts, so those agree with each
 * other; the totals and waiting counts are read separately. The page only reads and has no Act of
 * its own.
 */
#include "server/console/OverviewPage.h"

#include "server/console/Html.h"
#include "server/console/SvgChart.h"
#include "server/rules/HoldStore.h"
#include "server/store/PayoutStore.h"
#include "server/store/ReportStore.h"

namespace parkfuse::server {
namespace {

std::string Tile(const std::string& value, std::string_view caption)
{
    // The value is escaped but the caption is not, so captions must remain fixed texts.
    return "<div class=\"tile\"><b>" + Html::Escape(value) + "</b><span>" + std::string(caption) + "</span></div>";
}

} // namespace

std::string OverviewPage::Render(const ConsoleRequest& request)
{
    ReportStore reports(mDatabase);
    const auto days = reports.LastDays(request.now, kDays);
    // Relies on LastDays giving at least one day, with today last; back() on an empty list would
    // be undefined.
    const ReportStore::Day& today = days.back();
    std::vector<SvgChart::Bar> accounts;
    std::vector<SvgChart::Bar> issued;
    std::vector<SvgChart::Bar> spent;
    for (const auto& day : days) {
        const std::string label = Html::Day(day.day);
        accounts.push_back({label, day.accounts, std::to_string(day.accounts), {}});
        // A bar takes the raw thousandths as its value, with the full amount and the brief one as
        // texts. Account counts above leave the brief text empty.
        issued.push_back({label, day.issued.Value(), Html::Amount(day.issued), Html::Brief(day.issued)});
        spent.push_back({label, day.spent.Value(), Html::Amount(day.spent), Html::Brief(day.spent)});
    }
    std::string html = "<section class=\"panel\"><h2>Today</h2><div class=\"tiles\">";
    html += Tile(std::to_string(reports.CountAccounts()), "accounts");
    html += Tile(std::to_string(today.accounts), "new accounts today");
    html += Tile(std::to_string(PayoutStore(mDatabase).CountPending()), "withdrawals waiting");
    html += Tile(std::to_string(HoldStore(mDatabase).CountHeld()), "accounts held");
    html += Tile(Html::Amount(today.issued), "diamonds issued today");
    html += Tile(Html::Amount(today.spent), "diamonds spent today");
    html += "</div></section><section class=\"panel\"><h2>The last " + std::to_string(kDays)
        + " days (UTC)</h2><div class=\"charts\">";
    html += SvgChart::Bars("New accounts a day", accounts, "#3DB4F2");
    html += SvgChart::Bars("Diamonds issued a day", issued, "#4CC46A");
    html += SvgChart::Bars("Diamonds spent a day", spent, "#FF8A3D");
    return html + "</div></section>";
}

} // namespace parkfuse::server
