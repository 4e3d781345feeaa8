// Module Canada2: the rule sets of the western and northern regions.
#pragma once

#include "civiltime/canada.h"
#include "civiltime/rule_set.h"

namespace velda::civil {

extern const RuleSet kCodes1851To1899;
extern const RuleSet kCodes1901To2399;
extern const RuleSet kCodes2501To2999;

}  // namespace velda::civil
