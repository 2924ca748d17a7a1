// The cash-out tab of the cash dialog: the country and product lists from the backend, the country
// chooser, and the withdrawal form with its request.
#include "game/ui/cash/CashDialog.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/ToggleGroup.h"
#include "game/backend/Pelmora.h"
#include "game/display/ListRow.h"
#include "game/ui/cash/CashText.h"
#include "game/ui/cash/CountryItem.h"
#include "game/ui/cash/ProductItem.h"

namespace Vornhal {

// Runs for the toggle and directly from OnPop. The event for switching off is ignored, because the
// handler of the tab being switched on swaps the panels.
void CashDialog::OnToggleCash(bool isOn)
{
    if (!isOn)
        return;
    toggleIndex = 0;
    if (cashRoot != nullptr)
        cashRoot->SetActive(true);
    if (inviteRoot != nullptr)
        inviteRoot->SetActive(false);
    SetTitle("Cash Out");
    Pelmora* backend = Pelmora::Find();
    if (backend == nullptr)
        return;
    engine::Handle<CashDialog> self(this);
    // An unset optional means the rows were never made. Until they are, each visit to the tab uses
    // the backend's stored list or asks for it again; afterwards the rows are kept.
    if (!countryItems) {
        if (backend->mCountries)
            MakeCountryRows(*backend->mCountries);
        else
            backend->GetCountries([self](const std::vector<RespCountry>& countries) {
                // The dialog may be destroyed before the answer comes, so it is reached through
                // the handle.
                if (CashDialog* dialog = self.Get())
                    dialog->MakeCountryRows(countries);
            });
    }
    if (!productItems) {
        if (backend->mProducts)
            MakeProductRows(*backend->mProducts);
        else
            backend->GetProducts([self](const std::vector<RespProduct>& products) {
                if (CashDialog* dialog = self.Get())
                    dialog->MakeProductRows(products);
            });
    }
}

// Falls back to the list itself when there is no scroll list or it has no content, so the result
// is never null and the callers can dereference it.
engine::GameObject* CashDialog::ListContent(engine::GameObject& list)
{
    auto* scroll = list.GetComponentInChildren<engine::ScrollList>(true);
    engine::GameObject* content = scroll != nullptr ? scroll->Content() : nullptr;
    return content != nullptr ? content : &list;
}

void CashDialog::MakeCountryRows(const std::vector<RespCountry>& countries)
{
    // Two answers to requests of two openings make the rows once.
    if (countryItems || countryList == nullptr)
        return;
    engine::GameObject& content = *ListContent(*countryList);
    auto* group = countryList->GetComponentInChildren<engine::ToggleGroup>(true);
    // Set before the loop, so even an empty list counts as made and is not requested again.
    countryItems.emplace();
    for (const RespCountry& country : countries) {
        auto* item = MakeListRow<CountryItem>(content, countryItem, "CountryItem", countryItems->size());
        // When a row cannot be made the loop stops, and the rows made so far stay in use.
        if (item == nullptr)
            break;
        item->SetCountry(country);
        if (group != nullptr)
            item->SetGroup(*group);
        item->OnSelected = [this](const RespCountry& chosen) { OnSelectedCountry(chosen); };
        countryItems->emplace_back(item);
    }
    // The first country is chosen in advance, so the form has one without a tap. The box is filled
    // here directly and does not depend on the toggle reporting back through OnSelected.
    if (!countryItems->empty())
        if (CountryItem* first = countryItems->front().Get()) {
            first->SetToggle(true);
            if (selectedCountry != nullptr)
                selectedCountry->SetCountry(first->Country());
        }
}

// Works like the country rows, but with no group and no first choice: a product counts as chosen
// only when its row reports it. Rows keep the order of the list passed in.
void CashDialog::MakeProductRows(const std::vector<RespProduct>& products)
{
    if (productItems || productList == nullptr)
        return;
    engine::GameObject& content = *ListContent(*productList);
    productItems.emplace();
    for (const RespProduct& product : products) {
        auto* item = MakeListRow<ProductItem>(content, productItem, "ProductItem", productItems->size());
        if (item == nullptr)
            break;
        item->SetProduct(product);
        item->OnSelected = [this](const RespProduct& chosen) { OnSelectedProduct(chosen); };
        productItems->emplace_back(item);
    }
}

void CashDialog::OnSelectedCountry(const RespCountry& country)
{
    if (selectedCountry != nullptr)
        selectedCountry->SetCountry(country);
    OnClickMask();
}

void CashDialog::OnClickDraw()
{
    if (countryList != nullptr)
        countryList->SetActive(true);
    if (drawMask != nullptr)
        drawMask->SetActive(true);
}

void CashDialog::OnClickMask()
{
    if (countryList != nullptr)
        countryList->SetActive(false);
    if (drawMask != nullptr)
        drawMask->SetActive(false);
}

// Swaps the product list for the withdrawal form. Hiding the tab bar keeps the player from
// changing tabs while the form is open, and OnClickClose or a successful reply brings it back.
void CashDialog::OnSelectedProduct(const RespProduct& product)
{
    if (withdrawRoot != nullptr)
        withdrawRoot->SetActive(true);
    if (toggleRoot != nullptr)
        toggleRoot->SetActive(false);
    if (cashRoot != nullptr)
        cashRoot->SetActive(false);
    SetTitle("Withdraw");
    if (selectedProduct != nullptr)
        selectedProduct->SetProduct(product);
    // Covers both the null test and the unset case, so the two uses below may dereference
    // selectedCountry. With no country the name and the picture address are cleared, which removes
    // those of an earlier visit.
    const bool hasCountry = selectedCountry != nullptr && selectedCountry->HasCountry();
    if (textCountry != nullptr)
        textCountry->SetText(hasCountry ? selectedCountry->Country().name : std::string());
    if (mCountryFlag) {
        mCountryFlag->SetUrl(hasCountry ? selectedCountry->Country().img : std::string());
        mCountryFlag->Load(*this);
    }
}

void CashDialog::OnClickWithdraw()
{
    // Closing the form does not cancel a request, so the flag also blocks a second withdrawal from
    // a form opened again before the reply.
    if (mWithdrawing)
        return;
    const std::string email = inputEmail != nullptr ? inputEmail->Text() : std::string();
    const std::string phone = inputPhone != nullptr ? inputPhone->Text() : std::string();
    if (email.empty()) {
        Toast("Please input your email.");
        return;
    }
    if (phone.empty()) {
        Toast("Please input your phone number.");
        return;
    }
    // No chosen country, or an id that is not a decimal integer: nothing is sent.
    const auto productId = selectedProduct != nullptr ? CashText::ParseId(selectedProduct->Product().id) : std::nullopt;
    const auto countryId = selectedCountry != nullptr && selectedCountry->HasCountry()
                               ? CashText::ParseId(selectedCountry->Country().id)
                               : std::nullopt;
    Pelmora* backend = Pelmora::Find();
    // All checks come before BeginRequest, so no early return can leave the button disabled.
    if (!productId || !countryId || backend == nullptr || !backend->LoginCertify) {
        Toast(ERROR_TEXT);
        return;
    }
    // Both callbacks hold a copy of this function, and whichever runs releases the flag and the
    // button.
    auto done = BeginRequest(&CashDialog::mWithdrawing, &CashDialog::buttonWithdraw);
    backend->BuyProduct(
        *productId, *countryId, phone, email,
        [done] {
            // Shown before the dialog is looked up, so the player learns the result even if the
            // dialog is gone.
            Toast("Success.");
            if (CashDialog* dialog = done()) {
                if (dialog->withdrawRoot != nullptr)
                    dialog->withdrawRoot->SetActive(false);
                dialog->ShowCashPanels();
            }
        },
        [done](const std::optional<ResponseError>&) {
            // The form stays open with what was typed, ready for another try.
            Toast(ERROR_TEXT);
            done();
        });
}

// The way back from the withdrawal form, used by the close button and after a successful
// withdrawal. It does not hide withdrawRoot, so both callers do that first.
void CashDialog::ShowCashPanels()
{
    if (toggleRoot != nullptr)
        toggleRoot->SetActive(true);
    if (cashRoot != nullptr)
        cashRoot->SetActive(true);
    SetTitle("Cash Out");
}

} // namespace Vornhal
