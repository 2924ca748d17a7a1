#pragma once

#include "game/data/Types.h"
#include "game/foundation/Singleton.h"

#include <string>

namespace Vornhal {

// The wallet: the player's coins and diamonds, and the only place that changes them. Every
// change is stored at once and announced on the event bus; diamond changes also go to the
// backend client with their source label ("Cost_Car_3", "Add_Upgrade_5", ...).
class ItemService : public Singleton<ItemService> {
public:
    // Coins from the store; a fresh install gets GameConfig.DefaultCoinAmount.
    void Load();

    double Coins() const { return _Coins; }
    // Stores the balance and emits "CoinUpdate" without payload.
    void SetCoins(double value);

    // The backend's cached balance while its login is certified, else the stored one (default 0).
    double Diamonds() const;
    // Stores the balance under the currency key; the backend's cached amount is not touched.
    void SetDiamonds(double value);

    // Adds to the coins ("CoinUpdate" without payload); with `notify`, "CoinUpdate" again with
    // [new balance]. A non-finite amount is refused and logged.
    void AddCoins(double amount, bool notify);
    // Adds to the diamonds, hands the change to the backend; with `notify`, "DiamondUpdate" with
    // [new balance]. A non-finite amount is refused and logged.
    void AddDiamonds(double amount, const std::string& source, bool notify);

    // Whether the balance covers `amount`; when not and `message` is set, the toast
    // "Coins are not enought!" (resp. "Diamonds are not enought!").
    bool CheckCoin(double amount, bool message);
    bool CheckDiamond(double amount, bool message);
    // Coin or Diamond; any other type is never covered.
    bool CheckMoney(MoneyType type, double amount, bool message);

    // Pays `amount` of coins or diamonds; false (nothing changed) when the balance is short, the
    // type is neither or the amount is negative. Paying the whole balance is allowed.
    bool CostMoney(MoneyType type, double amount, const std::string& source, bool message);

    // Credits a reward of any type (only coins and diamonds change a balance), then the reward
    // dialog with [type, value, source]: none when popdouble <= -1, now when it lies in (-1, 0],
    // popdouble seconds later when it is above 0.
    void AddReward(MoneyType rtype, double value, const std::string& source, bool notify, float popdouble);

    // The store key of the diamond balance: the backend currency code of the configuration.
    static std::string CurrencyKey();

private:
    double _Coins = 0;
};

} // namespace Vornhal
