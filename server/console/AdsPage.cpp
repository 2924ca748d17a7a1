/*
 * Lets the operator edit ad accounts and cross-promotion entries, each in a form of its own. Ad
 * accounts have no fixed list of fields: EachField walks the stored JSON both when Render draws
 * the inputs and when EditAccount reads them back, so the two agree on the names. The hidden do
 * field tells Act which editor to call. The editors check the input first, then save through
 * CatalogueEditStore with a callback that writes the audit entry on the connection it is given.
 */
#include "server/console/AdsPage.h"

#include "server/console/ConsoleLayout.h"
#include "server/console/Html.h"
#include "server/store/AuditStore.h"
#include "server/store/CatalogueEditStore.h"
#include "server/store/CatalogueStore.h"

#include <charconv>

namespace parkfuse::server {
namespace {

// Counted in bytes, so text with non-ASCII characters reaches the limit sooner.
constexpr size_t kMaxText = 1000;

// Accepts a text only if all of it is one number: "12" gives 12, while "", "5x", "+5", " 5" and
// values beyond 64 bits give nothing. Negative numbers pass, so callers check the sign themselves.
std::optional<int64_t> Whole(const std::string& text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Visits every whole number and text of an ad account, and those one level down in its
// objects (the ids per platform), named "Key" and "Key.Sub".
template <typename Json, typename Visit>
void EachField(Json& entry, const std::string& prefix, const Visit& visit)
{
    for (auto& [key, value] : entry.items()) {
        const std::string name = prefix + key;
        // The prefix is empty only at the top level, which stops the descent after one step:
        // {"ids":{"a":"x"}} is visited as "ids.a", but an object inside "ids" is skipped. Arrays,
        // booleans and fractions are skipped at both levels, so they get no input and stay as
        // stored.
        if (value.is_object() && prefix.empty()) {
            EachField(value, name + ".", visit);
        } else if (value.is_number_integer() || value.is_string()) {
            visit(name, value);
        }
    }
}

// The number flag only picks the browser's input type; the posted value is still text and is
// checked again in the editors.
std::string Field(std::string_view label, std::string_view name, const std::string& value, bool number)
{
    return "<label>" + Html::Escape(label) + "<input type=\"" + (number ? "number" : "text") + "\" name=\""
        + Html::Escape(name) + "\" value=\"" + Html::Escape(value) + "\"></label>";
}

// Leaves the form open: the caller adds the fields, the button and the closing tag. The action
// goes in unescaped, so pass a fixed word.
std::string FormHead(const ConsoleRequest& request, std::string_view action)
{
    return "<form class=\"row\" method=\"post\" action=\"/ads\">" + ConsoleLayout::CsrfField(request.session.csrf)
        + "<input type=\"hidden\" name=\"do\" value=\"" + std::string(action) + "\">";
}

} // namespace

std::string AdsPage::Render(const ConsoleRequest& request)
{
    CatalogueStore catalogue(mDatabase);
    std::string html = "<section class=\"panel\"><h2>Ad accounts</h2>";
    const auto accounts = catalogue.AdAccounts();
    for (size_t i = 0; i < accounts.size(); ++i) {
        const auto& entry = accounts[i];
        // The position in the list is what identifies an ad account, so it must be counted in the
        // order AdAccounts returns, as EditAccount does.
        html += "<div class=\"inner\" style=\"margin-bottom:10px\">" + FormHead(request, "account")
            + "<input type=\"hidden\" name=\"index\" value=\"" + std::to_string(i) + "\">";
        // The "f_" prefix keeps an account's own keys apart from the form's control fields: a key
        // named "index" is sent as "f_index" and can't be taken for the position.
        EachField(entry, "", [&](const std::string& name, const nlohmann::json& value) {
            html += value.is_string() ? Field(name, "f_" + name, value.get<std::string>(), false)
                                      : Field(name, "f_" + name, std::to_string(value.get<int64_t>()), true);
        });
        html += "<button class=\"go\" type=\"submit\">Save</button></form></div>";
    }
    html += "</section>";
    for (const auto& promotion : catalogue.Promotions()) {
        html += "<section class=\"panel\"><h2>Cross-promotion: " + Html::Escape(promotion.position)
            + " <span class=\"tag\">" + Html::Escape(promotion.bannerRule) + "</span></h2>";
        for (const auto& ad : promotion.ads) {
            html += "<div class=\"inner\" style=\"margin-bottom:10px\">" + FormHead(request, "promotion")
                + "<input type=\"hidden\" name=\"id\" value=\"" + std::to_string(ad.id) + "\"><label>Entry<b>#"
                + std::to_string(ad.id) + "</b></label>" + Field("Weight", "weigh", std::to_string(ad.weigh), true)
                + Field("Link", "url", ad.url, false) + Field("Icon", "icon", ad.icon, false)
                + Field("Icon type", "icon_type", ad.iconType, false) + Field("Long link", "long_url", ad.longUrl, false)
                + "<button class=\"go\" type=\"submit\">Save</button></form></div>";
        }
        html += "</section>";
    }
    return html;
}

ConsoleOutcome AdsPage::Act(const ConsoleRequest& request)
{
    const std::string action = request.Form("do");
    if (action == "account") {
        return EditAccount(request);
    }
    if (action == "promotion") {
        return EditPromotion(request);
    }
    return {"Unknown change.", true, {}};
}

ConsoleOutcome AdsPage::EditAccount(const ConsoleRequest& request)
{
    const auto index = Whole(request.Form("index"));
    const auto accounts = CatalogueStore(mDatabase).AdAccounts();
    // The index comes from the browser, so this check guards the subscripts below.
    if (!index || *index < 0 || static_cast<size_t>(*index) >= accounts.size()) {
        return {"No such ad account.", true, {}};
    }
    // A copy is edited, so the untouched original can still serve for the comparison and the audit
    // text.
    nlohmann::json entry = accounts[static_cast<size_t>(*index)];
    // Only the fields the account has, each keeping its type; one left out of the form stays.
    std::string refused;
    EachField(entry, "", [&](const std::string& name, nlohmann::json& value) {
        const std::string field = "f_" + name;
        // An empty text is a valid new value, so the sent fields are searched to tell "sent empty"
        // from "not sent".
        bool present = false;
        for (const auto& sent : request.form) {
            present = present || sent.first == field;
        }
        const std::string text = request.Form(field);
        // EachField can't be stopped early, so after the first refusal the remaining fields are
        // passed over and the message names the first bad one. The half-edited copy is then
        // dropped unsaved.
        if (!present || !refused.empty()) {
            return;
        }
        if (value.is_number_integer()) {
            const auto number = Whole(text);
            if (!number || *number < 0) {
                refused = name + ": a whole number of 0 or more, please.";
                return;
            }
            value = *number;
        } else if (text.size() > kMaxText) {
            refused = name + ": too long.";
        } else {
            value = text;
        }
    });
    if (!refused.empty()) {
        return {refused, true, {}};
    }
    const std::string before = accounts[static_cast<size_t>(*index)].dump();
    const std::string after = entry.dump();
    // Saving an unchanged form writes neither the catalogue nor the audit log.
    if (before == after) {
        return {"Nothing changed.", false, {}};
    }
    CatalogueEditStore(mDatabase).SetAdAccount(static_cast<size_t>(*index), entry, [&](Connection& connection) {
        AuditStore::Record(connection, request.Audit("edit ad account", before + " -> " + after));
    });
    return {"Ad account saved.", false, {}};
}

ConsoleOutcome AdsPage::EditPromotion(const ConsoleRequest& request)
{
    PromotionAd ad;
    const auto id = Whole(request.Form("id"));
    const auto weigh = Whole(request.Form("weigh"));
    if (!id) {
        return {"No such promotion entry.", true, {}};
    }
    // Zero is a valid weight; a missing, malformed or negative one is refused before anything is
    // saved.
    if (!weigh || *weigh < 0) {
        return {"Weight: a whole number of 0 or more, please.", true, {}};
    }
    ad.id = *id;
    ad.weigh = *weigh;
    ad.url = request.Form("url");
    ad.icon = request.Form("icon");
    ad.iconType = request.Form("icon_type");
    ad.longUrl = request.Form("long_url");
    for (const std::string* text : {&ad.url, &ad.icon, &ad.iconType, &ad.longUrl}) {
        if (text->size() > kMaxText) {
            return {"A link is too long.", true, {}};
        }
    }
    // Whether the id belongs to an entry is learned from the store's answer; the check above only
    // proves that it is a number.
    const bool saved = CatalogueEditStore(mDatabase).SetPromotionAd(ad, [&](Connection& connection) {
        AuditStore::Record(connection,
            request.Audit("edit promotion entry",
                "#" + std::to_string(ad.id) + ": weight " + std::to_string(ad.weigh) + ", link \"" + ad.url
                    + "\", icon \"" + ad.icon + "\" (" + ad.iconType + "), long link \"" + ad.longUrl + "\""));
    });
    if (!saved) {
        return {"No such promotion entry.", true, {}};
    }
    return {"Promotion entry #" + std::to_string(ad.id) + " saved.", false, {}};
}

} // namespace parkfuse::server
