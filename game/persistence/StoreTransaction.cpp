/*
 * Ties a transaction of LocalCache's store to the lifetime of a scope object.
 */
#include "game/persistence/StoreTransaction.h"

#include "engine/prefs/PrefStore.h"
#include "game/persistence/LocalCache.h"

namespace Vornhal {

struct StoreTransaction::Scope {
    explicit Scope(engine::PrefStore& store) : transaction(store) {}
    engine::PrefStore::Transaction transaction;
};

StoreTransaction::StoreTransaction()
{
    if (engine::PrefStore* store = LocalCache::Store())
        mScope = std::make_unique<Scope>(*store);
}

// Defaulted here because unique_ptr needs the complete Scope to delete it.
StoreTransaction::~StoreTransaction() = default;

bool StoreTransaction::Commit()
{
    return mScope != nullptr && mScope->transaction.Commit();
}

} // namespace Vornhal
