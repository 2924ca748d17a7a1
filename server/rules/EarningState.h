#pragma once

#include "server/rules/DayZones.h"

#include <cstdint>

namespace parkfuse::server {

// What the rules remember of one account between its changes: a summary of every diamond
// change of its ledger up to ledgerSeen.
struct EarningState {
    int64_t ledgerSeen = 0;  // id of the last ledger row folded in
    int level = 1;           // highest level-up claimed
    int signRow = -1;        // sign-in row of the last sign-in claimed
    int64_t signAt = 0;      // its time; 0 before the first
    int64_t boxes = 0;       // gift boxes claimed
    int64_t prizes = 0;      // wheel prizes claimed
    int64_t prizeAt = 0;     // the first prize's time
    int64_t paidSpins = 0;   // spins bought with diamonds ("Cost_Lottery")
    int64_t workSeconds = 0; // the shortest time the claimed shifts can have taken
    DayZones zones = DayZones::All();
};

} // namespace parkfuse::server
