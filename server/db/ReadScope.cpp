/*
 * Links the read scopes of a thread into a stack through mOuter, so code deep inside a request
 * finds the connection its outer caller has pinned.
 */
#include "server/db/ReadScope.h"

namespace parkfuse::server {
namespace {

// The innermost scope of the calling thread; each names its outer one.
thread_local ReadScope* tInnermost = nullptr;

} // namespace

ReadScope::ReadScope(Database& database, bool atOnce) : mDatabase(database), mAtOnce(atOnce), mOuter(tInnermost)
{
    tInnermost = this;
}

ReadScope::~ReadScope()
{
    tInnermost = mOuter;
    if (mLease) {
        (*mLease)->EndRead();
    }
}

Connection* ReadScope::Pinned(Database& database)
{
    // The search runs from the innermost scope outwards, so one nested on another database does
    // not hide this database's scope.
    for (ReadScope* scope = tInnermost; scope != nullptr; scope = scope->mOuter) {
        if (&scope->mDatabase != &database) {
            continue;
        }
        if (!scope->mLease) {
            scope->mLease.emplace(database.AcquireFromPool(!scope->mAtOnce));
            (*scope->mLease)->BeginRead(scope->mAtOnce);
        }
        return &**scope->mLease;
    }
    return nullptr;
}

} // namespace parkfuse::server
