// The caller's birth-data block BDX2: 16-bit little-endian words owned by the host.
#pragma once

#include <cstdint>

#include "records/bytes.h"
#include "veldalibd.h"

namespace velda {

class BirthBlock {
public:
    explicit BirthBlock(std::uint8_t* p) : p_(p) {}

    // The whole word, signed.
    std::int16_t word(int offset) const { return get2(p_ + offset); }
    // Only the low 8 bits, 0..255.
    std::uint8_t low_byte(int offset) const { return p_[offset]; }
    void set_word(int offset, std::uint16_t v) { put2(p_ + offset, v); }

private:
    std::uint8_t* p_;
};

// The host's reply to a question: code 1 is the letter "O" (yes), 2 is "N" (no), 0 is " " (no
// reply yet). A code that is none of these gives `other`.
constexpr char reply_letter(int code, char other) {
    return code == 0 ? ' ' : code == 1 ? 'O' : code == 2 ? 'N' : other;
}
constexpr std::uint16_t reply_code(char letter) { return letter == 'O' ? 1 : letter == 'N' ? 2 : 0; }

}  // namespace velda
