// The calendar's extended reals in software: a 64-bit significand rounded to nearest, ties to
// even, after every operation, as the x87 unit computes at its full precision. Every platform
// (and every FPU precision setting of a host) thus gives the same Julian days, bit for bit.
// Only what the calendar needs: whole numbers in, the four operations, truncation out. The
// calendar's values stay far inside the exponent range, so there is no overflow, underflow,
// infinity or NaN here; the exponent is held wide.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace velda {

// Unsigned 128-bit integer of two halves (i686 has no __int128).
struct U128 {
    std::uint64_t hi = 0, lo = 0;

    static constexpr U128 product(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
        return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xFFFFFFFFu)};
    }
    constexpr bool zero() const { return hi == 0 && lo == 0; }
    // Index of the highest set bit; -1 for zero.
    constexpr int top_bit() const {
        if (hi) return 127 - std::countl_zero(hi);
        return lo ? 63 - std::countl_zero(lo) : -1;
    }
    constexpr U128 shl(int n) const {
        if (n == 0) return *this;
        if (n >= 64) return {lo << (n - 64), 0};
        return {(hi << n) | (lo >> (64 - n)), lo << n};
    }
    constexpr U128 shr(int n) const {
        if (n == 0) return *this;
        if (n >= 128) return {};
        if (n >= 64) return {0, hi >> (n - 64)};
        return {hi >> n, (lo >> n) | (hi << (64 - n))};
    }
    // Shifted right with every bit shifted out folded into the lowest bit.
    constexpr U128 shr_sticky(int n) const {
        if (n == 0) return *this;
        if (n >= 128) return {0, zero() ? 0u : 1u};
        const U128 kept = shr(n);
        const bool lost = !(kept.shl(n) == *this);
        return {kept.hi, kept.lo | (lost ? 1u : 0u)};
    }
    friend constexpr bool operator==(const U128& a, const U128& b) { return a.hi == b.hi && a.lo == b.lo; }
    friend constexpr bool operator<(const U128& a, const U128& b) {
        return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
    }
    friend constexpr U128 operator+(const U128& a, const U128& b) {
        const std::uint64_t low = a.lo + b.lo;
        return {a.hi + b.hi + (low < a.lo ? 1u : 0u), low};
    }
    friend constexpr U128 operator-(const U128& a, const U128& b) {
        return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo};
    }
};

class Extended {
public:
    constexpr Extended() = default;
    // Exact: every 64-bit whole number fits the significand.
    static constexpr Extended whole(std::int64_t v) {
        const bool neg = v < 0;
        const std::uint64_t m = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        return round_pack(neg, 0, {0, m}, false);
    }
    // The x87 image: sign, 15-bit biased exponent, significand with its integer bit.
    static constexpr Extended from_bits(bool negative, std::uint16_t biased_exponent, std::uint64_t significand) {
        Extended x;
        x.neg_ = negative;
        x.sig_ = significand;
        // A biased exponent of 0 with a significand is a denormal, scaled as exponent 1.
        x.exp_ = significand == 0 ? kZeroExponent : (biased_exponent == 0 ? 1 : biased_exponent) - kBias;
        return x;
    }
    constexpr bool negative() const { return neg_; }
    constexpr std::uint16_t biased_exponent() const {
        return sig_ == 0 ? 0 : static_cast<std::uint16_t>(exp_ + kBias);
    }
    constexpr std::uint64_t significand() const { return sig_; }

    friend constexpr Extended operator+(const Extended& a, const Extended& b) { return add(a, b, b.neg_); }
    friend constexpr Extended operator-(const Extended& a, const Extended& b) { return add(a, b, !b.neg_); }
    friend constexpr Extended operator*(const Extended& a, const Extended& b) {
        const bool neg = a.neg_ != b.neg_;
        if (a.sig_ == 0 || b.sig_ == 0) return signed_zero(neg);
        return round_pack(neg, a.exp_ + b.exp_ - 126, U128::product(a.sig_, b.sig_), false);
    }
    // b must not be zero (the calendar divides by constants).
    friend constexpr Extended operator/(const Extended& a, const Extended& b) {
        const bool neg = a.neg_ != b.neg_;
        if (a.sig_ == 0) return signed_zero(neg);
        if ((b.sig_ & 0xFFFFFFFFu) == 0) {
            // A divisor of 32 significant bits (the calendar's 60 and 24): sig_a * 2^64 by it in
            // 32-bit digits, each step within 64 bits.
            const std::uint64_t d = b.sig_ >> 32;
            std::uint64_t rem = 0, digits[4] = {a.sig_ >> 32, a.sig_ & 0xFFFFFFFFu, 0, 0}, q[4] = {};
            for (int i = 0; i < 4; ++i) {
                const std::uint64_t cur = rem << 32 | digits[i];
                q[i] = cur / d;
                rem = cur % d;
            }
            return round_pack(neg, a.exp_ - b.exp_ - 96, {q[0] << 32 | q[1], q[2] << 32 | q[3]}, rem != 0);
        }
        // 66 quotient bits of sig_a / sig_b by long division, then the remainder as sticky.
        U128 rem{0, a.sig_};
        const U128 d{0, b.sig_};
        U128 q;
        for (int i = 0; i < 66; ++i) {
            q = q.shl(1);
            if (!(rem < d)) {
                rem = rem - d;
                q.lo |= 1u;
            }
            rem = rem.shl(1);
        }
        return round_pack(neg, a.exp_ - b.exp_ - 65, q, !rem.zero());
    }

    // Toward zero, as a C cast of the x87 value; beyond 64 bits the x87's "integer
    // indefinite", the lowest value.
    constexpr std::int64_t truncated() const {
        if (sig_ == 0 || exp_ < 0) return 0;
        if (exp_ > 62) return INT64_MIN;
        const auto m = static_cast<std::int64_t>(sig_ >> (63 - exp_));
        return neg_ ? -m : m;
    }
    // Exact wherever long double has 64 significant bits or more (x87, binary128).
    long double to_long_double() const {
        const long double m = std::ldexp(static_cast<long double>(sig_), exp_ - 63);
        return neg_ ? -m : m;
    }
    // Rounded to nearest, ties to even, once (no double rounding through long double).
    double to_double() const {
        if (sig_ == 0) return neg_ ? -0.0 : 0.0;
        const int top = U128{0, sig_}.top_bit();
        std::uint64_t m = sig_;
        int e = exp_ - 63;
        if (top > 52) {
            const int shift = top - 52;
            const std::uint64_t rest = m & ((std::uint64_t{1} << shift) - 1), half = std::uint64_t{1} << (shift - 1);
            m >>= shift;
            e += shift;
            if (rest > half || (rest == half && (m & 1u))) ++m;  // 2^53 is still exact
        }
        const double v = std::ldexp(static_cast<double>(m), e);
        return neg_ ? -v : v;
    }
    friend constexpr bool operator==(const Extended& a, const Extended& b) {
        return a.neg_ == b.neg_ && a.sig_ == b.sig_ && (a.sig_ == 0 || a.exp_ == b.exp_);
    }

private:
    static constexpr std::int32_t kBias = 16383;
    static constexpr std::int32_t kZeroExponent = -kBias;

    static constexpr Extended signed_zero(bool neg) {
        Extended z;
        z.neg_ = neg;
        return z;
    }

    // The value (-1)^neg * (mag + sticky part below bit 0) * 2^e2, rounded to 64 significant
    // bits, nearest, ties to even.
    static constexpr Extended round_pack(bool neg, std::int32_t e2, U128 mag, bool sticky) {
        const int top = mag.top_bit();
        if (top < 0) return signed_zero(neg);
        std::uint64_t m = 0;
        std::int32_t shift = top - 63;
        if (shift <= 0) {
            m = mag.shl(-shift).lo;  // exact (sticky only comes with bits to spare)
        } else {
            const U128 kept = mag.shr(shift);
            const U128 rest = mag - kept.shl(shift);
            const U128 half = U128{0, 1}.shl(shift - 1);
            m = kept.lo;
            const bool above = half < rest || (rest == half && sticky);
            if (above || (rest == half && !sticky && (m & 1u))) {
                if (++m == 0) {  // carried out of 64 bits: 2^64
                    m = std::uint64_t{1} << 63;
                    ++shift;
                }
            }
        }
        Extended x;
        x.neg_ = neg;
        x.sig_ = m;
        x.exp_ = e2 + shift + 63;
        return x;
    }

    // a + b with b's sign replaced by b_neg.
    static constexpr Extended add(const Extended& a, const Extended& b, bool b_neg) {
        if (b.sig_ == 0) return a.sig_ == 0 ? signed_zero(a.neg_ && b_neg) : a;
        if (a.sig_ == 0) {
            Extended r = b;
            r.neg_ = b_neg;
            return r;
        }
        // Both at bit 126 of 128, the smaller shifted right with its lost bits kept as sticky.
        const bool a_larger = a.exp_ > b.exp_ || (a.exp_ == b.exp_ && !(a.sig_ < b.sig_));
        const Extended& big = a_larger ? a : b;
        const Extended& small = a_larger ? b : a;
        const bool big_neg = a_larger ? a.neg_ : b_neg;
        const bool small_neg = a_larger ? b_neg : a.neg_;
        const U128 wb = U128{0, big.sig_}.shl(63);
        const std::int32_t d = big.exp_ - small.exp_;
        const U128 ws = U128{0, small.sig_}.shl(63).shr_sticky(d > 200 ? 200 : d);
        const std::int32_t e2 = big.exp_ - 126;
        if (big_neg == small_neg) return round_pack(big_neg, e2, wb + ws, false);
        const U128 diff = wb - ws;
        if (diff.zero()) return signed_zero(false);  // x - x is +0 when rounding to nearest
        return round_pack(big_neg, e2, diff, false);
    }

    bool neg_ = false;
    std::int32_t exp_ = kZeroExponent;  // value = sig_ * 2^(exp_ - 63)
    std::uint64_t sig_ = 0;
};

}  // namespace velda
