#pragma once

#include "server/db/Cursor.h"
#include "server/db/Statement.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace parkfuse::server {

// A connection's prepared statements by their SQL text: each is prepared once, at its first use,
// and lives as long as the cache (which its connection clears before it closes).
class CursorCache {
public:
    // The statement of `sql`. At its first use `make(n)` prepares its cursor, n counting the
    // cache's statements from 1; what it throws leaves the cache as it was.
    template <class Make>
    Statement Use(std::string_view sql, Make make)
    {
        if (const auto found = mCursors.find(sql); found != mCursors.end()) {
            return Statement(found->second.get());
        }
        std::unique_ptr<Cursor> cursor = make(mCursors.size() + 1);
        Cursor* made = cursor.get();
        mCursors.emplace(std::string(sql), std::move(cursor));
        return Statement(made);
    }
    void Clear() { mCursors.clear(); }

private:
    // Looked up by the text as given, without a copy.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::unique_ptr<Cursor>, TextHash, std::equal_to<>> mCursors;
};

} // namespace parkfuse::server
