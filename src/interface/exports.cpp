// The three exported entry points: texts read as 15 bytes, the natal trace, the driver, and
// the mapping of the driver's code. No exception leaves this file.
#include <string>

#include "interface/calculation.h"
#include "interface/drivers.h"
#include "interface/result_code.h"
#include "platform/platform.h"
#include "veldalibd.h"

namespace velda {
namespace {

// Exactly 15 bytes whatever they hold: a zero byte is a character like any other.
PStr<15> read_text(const char* p) {
    PStr<15> s;
    for (std::size_t i = 0; i < 15; ++i) s.ch[i] = p ? p[i] : ' ';
    s.len = 15;
    return s;
}

char read_letter(const char* p) { return p ? *p : ' '; }

CallerData caller_data(void* block, const std::int16_t* table, std::int32_t person,
                       const char* name, const char* prenom, const char* lng, const char* lat,
                       std::int32_t passe) {
    return CallerData{static_cast<std::uint8_t*>(block), table, person, read_text(name),
                      read_text(prenom), read_letter(lng), read_letter(lat), passe};
}

// Runs one driver call; nothing it throws reaches the host. An input/output failure becomes
// VELDA_IO_ERROR; anything else (memory running out, above all) VELDA_INTERNAL_ERROR, so that
// a host never takes it for a file it should look at.
template <class Call>
std::int16_t guarded(std::int32_t* result, Call&& call) {
    std::int16_t code;
    try {
        code = map_result(call());
    } catch (const IoError&) {
        code = VELDA_IO_ERROR;
    } catch (...) {
        code = VELDA_INTERNAL_ERROR;
    }
    if (result) *result = code;
    return code;
}

}  // namespace

}  // namespace velda

using namespace velda;

extern "C" VELDA_API std::int16_t VELDA_CALL VorpaneChin_M1B_DLL(
    void* block, const std::int16_t* lunar_table, std::int32_t person, const char* name,
    const char* first_name, const char* lng_letter, const char* lat_letter, std::int32_t passe,
    std::int32_t* result) {
    return guarded(result, [&]() -> std::int16_t {
        if (!block) throw IoError("no birth-data block");
        const CallerData in =
            caller_data(block, lunar_table, person, name, first_name, lng_letter, lat_letter, passe);
        if (const std::int16_t refused = natal_refusal(in)) return refused;
        // The trace is whole before the driver runs, so that nothing of it can fail once the
        // chart is stored.
        platform::write_text_file("VELDABAS.OUT", natal_trace_text(in.lng_letter, in.lat_letter));
        return natal_driver(in);
    });
}

extern "C" VELDA_API std::int16_t VELDA_CALL VorpaneChin_M1BPREV_DLL(
    void* block, const std::int16_t* lunar_table, std::int32_t person, const char* name,
    const char* first_name, const char* lng_letter, const char* lat_letter, std::int32_t /*unused*/,
    std::int32_t passe, std::int32_t* result) {
    return guarded(result, [&]() -> std::int16_t {
        if (!block) throw IoError("no birth-data block");
        return forecast_today_driver(
            caller_data(block, lunar_table, person, name, first_name, lng_letter, lat_letter, passe),
            /*report=*/true);
    });
}

extern "C" VELDA_API std::int16_t VELDA_CALL VorpaneChin_M1BPREV2_DLL(
    void* block, const std::int16_t* lunar_table, std::int32_t person, std::uint32_t day,
    std::uint32_t month, std::uint32_t year, std::uint32_t hour, std::uint32_t minute,
    const char* name, const char* first_name, const char* lng_letter, const char* lat_letter,
    std::int32_t /*unused*/, std::int32_t passe, std::int32_t* result) {
    return guarded(result, [&]() -> std::int16_t {
        if (!block) throw IoError("no birth-data block");
        // Each value is read as the 16-bit word a host passes.
        const auto word = [](std::uint32_t v) -> std::int32_t { return static_cast<std::uint16_t>(v); };
        const CivilDateTime when{word(year), word(month), word(day), word(hour), word(minute)};
        return forecast_date_driver(
            caller_data(block, lunar_table, person, name, first_name, lng_letter, lat_letter, passe),
            /*report=*/true, when);
    });
}
