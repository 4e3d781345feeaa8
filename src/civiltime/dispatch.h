// Zone dispatch: the offset from local clock time to universal time of a birth place.
#pragma once

#include <cstdint>
#include <span>

#include "civiltime/rule_set.h"
#include "records/birth_record.h"

namespace velda {

// 0: the offset fields hold the offset to use. 1: a question is pending (QQQ holds its number).
// A zone code that no rule set serves becomes -1, with result 0 and the caller's offset kept.
std::int16_t CalculHeureBas(BD_Ind& bi);

namespace civil {

// One line of the dispatch table. The single codes come first, then the ranges; a range of kind
// Open excludes both bounds.
struct Dispatch {
    enum class Match : int { Code, Closed, Open };
    enum class Action : int { Rules, ReplyYes, Nothing };
    Match match = Match::Code;
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    Action action = Action::Rules;
    const RuleSet* rules = nullptr;  // none yet: the codes are unserved
};

std::span<const Dispatch> dispatch_table();
// The line that takes the code, or nullptr.
const Dispatch* dispatch_entry(std::int32_t code);
// Whether a rule set (or a fixed action) serves the code; otherwise it becomes -1.
bool serves(std::int32_t code);
// A served code whose place keeps the offset the caller gives, whatever the date.
bool keeps_offset(std::int32_t code);
// The questions a birth with the code may be put, bit q for question q.
std::uint32_t questions(std::int32_t code);

}  // namespace civil
}  // namespace velda
