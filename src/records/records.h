// Allocation, reset, fill, store and load of the two records of a call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "records/birth_block.h"
#include "records/birth_record.h"
#include "records/chart_record.h"
#include "platform/platform.h"
#include "records/pstring.h"

namespace velda {

// What an entry point hands its driver.
struct CallerData {
    std::uint8_t* block;            // birth-data block
    const std::int16_t* lunar_table;
    std::int32_t person;
    PStr<15> name;                  // 15 bytes read as they stand
    PStr<15> prenom;
    char lng_letter;
    char lat_letter;
    std::int32_t passe;
};

struct CallRecords {
    BD_Chin chart;
    BD_Ind birth;
};

// A freshly reset pair. The drivers clear the simulation flag just before.
std::unique_ptr<CallRecords> allocate_records();
void reset_chart(BD_Chin& r);
void reset_birth(BD_Ind& b);

// Copies the caller's data into both records.
void fill_records(CallRecords& rec, const CallerData& in);

// "<person>.LYS", ".BNP", ".III": the person number in decimal and the extension.
std::string person_file_name(std::int32_t person, const char* extension);

// Writes the record as the only record of the file; throws IoError. The previous file stands
// until the new one is complete. A chart file this call has loaded is known to be one.
void store_chart(const BD_Chin& r, const std::string& path,
                 platform::Target target = platform::Target::unknown);
// Reads the first record into `r`; throws IoError when the file is missing or short.
void load_chart(BD_Chin& r, const std::string& path);

// Positions 1 to 10 of Prenom are "SIMULATION", whatever the length byte says.
bool is_simulation(const BD_Chin& r);
// The caller's second text selects simulation mode (the record takes its first characters).
bool starts_simulation(const PStr<15>& first_name);
// Character 1 of Nom is a space: the call concerns no person.
bool is_no_person(const BD_Chin& r);

}  // namespace velda
