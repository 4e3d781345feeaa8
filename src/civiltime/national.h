// The rule sets of the national zone codes (one per code, one for the eight
// states 201 to 208), and the tables they share.
#pragma once

#include "civiltime/rule_set.h"

namespace velda::civil {

extern const RuleSet kZone1, kZone2, kZone4, kZone5, kZone6, kZone7, kZone8, kZone9, kZone10, kZone11,
    kZone12, kZone13, kZone15, kZone16, kZone21, kZone22, kZone23, kZone24, kZone25, kZone26, kZones201To208;

// The common European table; and the later tables of the codes with other offsets, each line
// for its codes.
extern const PeriodTable kCommonTable;
extern const PeriodTable kLaterTables;

}  // namespace velda::civil
