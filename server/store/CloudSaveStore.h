#pragma once

#include "server/store/RequestMark.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parkfuse::server {

class Database;

// The game's progress kept for each account: the newest kKept saves, and up to kKeptAside saves
// kept aside when two computers disagreed (a save that another install's newer one displaced,
// or a device's own progress that gave way to the cloud's). A save older than the newest held is
// refused unless it grew from it or comes from the same install, so an old computer never buries
// a newer game; the newest is the last one accepted.
class CloudSaveStore {
public:
    static constexpr int64_t kKept = 5;
    static constexpr int64_t kKeptAside = 3;

    struct Upload {
        std::string_view userId;
        std::string_view install; // the uploading install's id
        int64_t savedAt = 0;      // the save's own time, Unix seconds
        int64_t base = 0;         // the save this progress grew from (0: none known)
        bool aside = false;       // kept aside, never the newest
        std::string_view body;
        const RequestMark* mark = nullptr; // recorded with the save
    };
    // A save without its body.
    struct Meta {
        int64_t id = 0;
        std::string install;
        int64_t savedAt = 0;
        int64_t receivedAt = 0;
        int64_t size = 0;
        bool aside = false;
    };
    struct Stored {
        bool accepted = false; // false: older than the newest held, nothing stored
        int64_t id = 0;
        int64_t displaced = 0; // the newest save of another install that this one put aside
    };

    explicit CloudSaveStore(Database& database) : mDatabase(database) {}

    // Stores a save with its mark in one transaction and drops the oldest past the bounds. A
    // save that grew neither from the newest held nor from the same install displaces it: that
    // one is kept aside. Throws AlreadyServed.
    Stored Store(const Upload& upload, int64_t now);
    // The account's saves, newest (last accepted) first, the kept-aside ones after the others.
    std::vector<Meta> List(std::string_view userId);
    // One save's body (`id` 0: the newest not kept aside); none when there is no such save.
    std::optional<std::pair<Meta, std::string>> Fetch(std::string_view userId, int64_t id);
    // Removes one save of the account (the console); false when there is none.
    bool Remove(std::string_view userId, int64_t id);

private:
    Database& mDatabase;
};

} // namespace parkfuse::server
