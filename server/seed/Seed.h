#pragma once

#include "server/rules/RuleSettings.h"
#include "server/seed/AppRegistry.h"
#include "server/store/Catalogue.h"
#include "server/store/ServiceSettings.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parkfuse::server {

class Database;

class SeedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The seed file: applications, settings, catalogue and initial black list, checked whole
// before any of it is used.
struct Seed {
    std::vector<AppInfo> apps;
    ServiceSettings settings;
    Catalogue catalogue;
    std::vector<std::string> blacklist;
    // Every application's earning-rule settings ("earningRules", "earningRulesOn").
    std::vector<std::pair<std::string, RuleSettings>> rules;

    // Throws SeedError naming the file and the first fault found.
    static Seed Load(const std::string& path);
    static Seed Parse(std::string_view text);

    // Replaces settings, catalogue and the applications' rule settings and adds the black list,
    // in one transaction.
    void ApplyTo(Database& database) const;
};

} // namespace parkfuse::server
