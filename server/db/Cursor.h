#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace parkfuse::server {

// One prepared statement of a connection, in the store's own form. Statement hands it out
// and resets it after each use.
class Cursor {
public:
    virtual ~Cursor() = default;

    virtual void Bind(int index, int64_t value) = 0;
    virtual void Bind(int index, std::string_view value) = 0;
    virtual void BindNull(int index) = 0;
    virtual bool Step() = 0;
    virtual int64_t Int(int column) const = 0;
    virtual std::string Text(int column) const = 0;
    virtual bool IsNull(int column) const = 0;
    // Drops the current rows and bindings.
    virtual void Reset() = 0;
};

} // namespace parkfuse::server
