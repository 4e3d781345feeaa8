#include "civiltime/dispatch.h"

#include "civiltime/national.h"
#include "civiltime/regions.h"
#include "civiltime/rule_set.h"

#include <limits>

namespace velda {
namespace civil {
namespace {

constexpr Dispatch code(std::int32_t c, const RuleSet* rules = nullptr) {
    return {Dispatch::Match::Code, c, c, Dispatch::Action::Rules, rules};
}
constexpr Dispatch code_does(std::int32_t c, Dispatch::Action a) {
    return {Dispatch::Match::Code, c, c, a, nullptr};
}
constexpr Dispatch codes(std::int32_t lo, std::int32_t hi, const RuleSet* rules = nullptr) {
    return {Dispatch::Match::Closed, lo, hi, Dispatch::Action::Rules, rules};
}
constexpr Dispatch between(std::int32_t lo, std::int32_t hi, const RuleSet* rules = nullptr) {
    return {Dispatch::Match::Open, lo, hi, Dispatch::Action::Rules, rules};
}

// The only place that says which rule set serves which zone code. A line without a rule set
// leaves its codes unserved until their rule set is written.
constexpr Dispatch kDispatch[] = {
    // One rule set per national code.
    code(1, &kZone1), code(2, &kZone2), code(4, &kZone4), code(5, &kZone5), code(6, &kZone6),
    code(7, &kZone7), code(8, &kZone8), code(9, &kZone9), code(10, &kZone10), code(11, &kZone11),
    code(12, &kZone12), code(13, &kZone13), code(15, &kZone15), code(16, &kZone16), code(21, &kZone21),
    code(22, &kZone22), code(23, &kZone23), code(24, &kZone24), code(25, &kZone25), code(26, &kZone26),
    // Places whose reply is taken as "yes"; a place left exactly as the caller gave it.
    code_does(3, Dispatch::Action::ReplyYes),
    code_does(19, Dispatch::Action::ReplyYes),
    code_does(14, Dispatch::Action::Nothing),
    // The eight states share one rule set.
    codes(201, 208, &kZones201To208),
    // The regions.
    between(1112, 1500, &kCodes1113To1499),
    between(1500, 1550, &kCodes1501To1549),
    between(1550, 1600, &kCodes1551To1599),
    between(1600, 1650, &kCodes1601To1649),
    between(1650, 1700, &kCodes1651To1699),
    between(1700, 1750, &kCodes1701To1749),
    between(1750, 1800, &kCodes1751To1799),
    between(1800, 1810, &kCodes1801To1809),
    between(1810, 1850, &kCodes1811To1849),
    between(1850, 1900, &kCodes1851To1899),
    between(1900, 2400, &kCodes1901To2399),
    between(2400, 2500, &kCodes2401To2499),
    between(2500, 3000, &kCodes2501To2999),
    between(3000, 3010, &kCodes3001To3009),
};

bool takes(const Dispatch& d, std::int32_t c) {
    switch (d.match) {
        case Dispatch::Match::Code: return c == d.lo;
        case Dispatch::Match::Closed: return c >= d.lo && c <= d.hi;
        case Dispatch::Match::Open: return c > d.lo && c < d.hi;
    }
    return false;
}

}  // namespace

std::span<const Dispatch> dispatch_table() { return kDispatch; }

const Dispatch* dispatch_entry(std::int32_t c) {
    // Single codes before ranges, each group in table order.
    for (const Dispatch& d : kDispatch) {
        if (d.match == Dispatch::Match::Code && takes(d, c)) return &d;
    }
    for (const Dispatch& d : kDispatch) {
        if (d.match != Dispatch::Match::Code && takes(d, c)) return &d;
    }
    return nullptr;
}

bool serves(std::int32_t c) {
    const Dispatch* d = dispatch_entry(c);
    return d != nullptr && (d->action != Dispatch::Action::Rules || d->rules != nullptr);
}

bool keeps_offset(std::int32_t c) { return serves(c) && dispatch_entry(c)->action != Dispatch::Action::Rules; }

namespace {

bool earlier(const Moment& a, const Moment& b) {
    const std::int64_t x[] = {a.year, a.month, a.day, a.hour, a.minute}, y[] = {b.year, b.month, b.day, b.hour, b.minute};
    for (int i = 0; i < 5; ++i)
        if (x[i] != y[i]) return x[i] < y[i];
    return false;
}

// The questions a rule set can put for a birth before `limit`: an era that begins at or after
// the limit is never reached, and an answer's rule set runs only within its question's era.
std::uint32_t questions_of(const RuleSet& rules, std::int32_t code, Moment limit) {
    std::uint32_t found = 0;
    Moment start{std::numeric_limits<std::int32_t>::min(), 1, 1, 0, 0};
    for (const Era& e : rules.eras) {
        if (!e.codes.matches(code)) continue;
        if (!earlier(start, limit)) break;
        const Moment end = e.bound.open || earlier(limit, e.bound.end) ? limit : e.bound.end;
        if (e.kind == Era::Kind::Question) {
            if (e.question >= 1 && e.question <= 31) found |= std::uint32_t{1} << e.question;
            if (e.yes) found |= questions_of(*e.yes, code, end);
            if (e.no) found |= questions_of(*e.no, code, end);
        }
        if (e.bound.open) break;
        start = e.bound.end;
    }
    return found;
}

}  // namespace

std::uint32_t questions(std::int32_t c) {
    const Dispatch* d = dispatch_entry(c);
    return serves(c) && d->rules ? questions_of(*d->rules, c, Moment{}) : 0;
}

}  // namespace civil

std::int16_t CalculHeureBas(BD_Ind& bi) {
    const civil::Dispatch* d = civil::dispatch_entry(bi.zone_code);
    if (!civil::serves(bi.zone_code)) {
        bi.zone_code = -1;
        return 0;
    }
    switch (d->action) {
        case civil::Dispatch::Action::ReplyYes:
            bi.RRR = 'O';
            return 0;
        case civil::Dispatch::Action::Nothing:
            return 0;
        case civil::Dispatch::Action::Rules:
            break;
    }
    return civil::evaluate(*d->rules, bi);
}

}  // namespace velda
