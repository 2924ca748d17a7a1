#pragma once

#include <memory>

namespace engine {
class PrefStore;
}

namespace Vornhal {

// One player action, one stored change: every LocalCache write (and every plain preference write)
// made on this thread while the scope lives is committed as one by Commit, or not at all when the
// scope ends without it or a write inside fails. A scope inside another joins it. Main thread.
//
//     StoreTransaction action;
//     wallet->CostMoney(...);   // the price ...
//     SaveCarsData();           // ... and the car
//     action.Commit();
class StoreTransaction {
public:
    StoreTransaction();   // on LocalCache's store; without one the scope does nothing
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;
    // True when the writes are stored (nested: when the outer scope is still whole).
    bool Commit();

private:
    struct Scope;
    std::unique_ptr<Scope> mScope;
};

} // namespace Vornhal
