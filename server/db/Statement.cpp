/*
 * Forwards binding, stepping and reading to a cursor it borrows, and resets that cursor when the
 * use ends. The connection keeps the cursor for later uses, so it must outlive the Statement.
 */
#include "server/db/Statement.h"

#include "server/db/Cursor.h"

namespace parkfuse::server {

Statement::Statement(Statement&& other) noexcept : mCursor(other.mCursor)
{
    // The emptied source skips the reset in its destructor, which would otherwise wipe the
    // bindings under the new owner.
    other.mCursor = nullptr;
}

Statement::~Statement()
{
    if (mCursor != nullptr) {
        mCursor->Reset();
    }
}

Statement& Statement::Bind(int index, int64_t value)
{
    mCursor->Bind(index, value);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value)
{
    mCursor->Bind(index, value);
    return *this;
}

Statement& Statement::BindNull(int index)
{
    mCursor->BindNull(index);
    return *this;
}

bool Statement::Step()
{
    return mCursor->Step();
}

void Statement::Run()
{
    while (Step()) {
    }
}

int64_t Statement::Int(int column) const
{
    return mCursor->Int(column);
}

std::string Statement::Text(int column) const
{
    return mCursor->Text(column);
}

bool Statement::IsNull(int column) const
{
    return mCursor->IsNull(column);
}

} // namespace parkfuse::server
