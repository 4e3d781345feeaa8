// Module Canada2: the rule sets of the western and northern regions.
#pragma once

#include "civiltime/rule_set.h"
