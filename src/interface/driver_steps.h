// Steps that the natal and the forecast drivers of the entry points share: the settings read
// from the profile files and the process-wide values they keep between calls.
#pragma once

#include <memory>
#include <string>

#include "interface/calculation.h"
#include "records/birth_block.h"
#include "records/records.h"

namespace velda {

// Whether the call computes the chart or continues the one stored in the person's file.
enum class StoredChart { Computed, Loaded };

// The calculation of a driver call: the process's settings and lunar block, and the trace of
// the Chinese hour kept for the call's end.
struct ProcessCalculation {
    std::string hour_trace;
    Calculation calc;
    ProcessCalculation();
    ProcessCalculation(const ProcessCalculation&) = delete;
    ProcessCalculation& operator=(const ProcessCalculation&) = delete;
    // Writes BASCHB11.out when a run of the call computed a Chinese hour; throws IoError.
    void write_trace() const;
};

// A driver call once it is open: the settings read, the simulation flag cleared, both records
// allocated, reset and filled from the caller's data, the host's question state in the birth
// record, the stored chart loaded when the call continues it, and the simulated values taken
// when the chart is in simulation mode.
struct OpenCall {
    std::unique_ptr<CallRecords> rec;
    BirthBlock blk;
    std::string chart_file;  // "<person>.LYS"
    bool simulated = false;
    std::unique_ptr<ProcessCalculation> process = std::make_unique<ProcessCalculation>();

    BD_Chin& chart() const { return rec->chart; }
    BD_Ind& birth() const { return rec->birth; }
    // The call concerns no person: nothing is computed, written back or stored.
    bool no_person() const { return is_no_person(rec->chart); }
};
// Throws IoError when a stored chart cannot be loaded.
OpenCall open_call(const CallerData& in, ReplyRead reply, StoredChart chart);

}  // namespace velda
