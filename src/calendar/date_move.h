// The date-time of the birth and chart records as one value, and the scoped move of a step
// that needs a record at another date-time (or moves it itself) and must leave it as it was.
#pragma once

#include "calendar/civil_date.h"
#include "calendar/julian.h"
#include "records/birth_record.h"
#include "records/chart_record.h"

namespace velda {

inline CivilDateTime date_time_of(const BD_Ind& bi) {
    return {bi.Annee, bi.Mois, bi.Jour, bi.Heure, bi.Minute};
}

// The corrected year and month follow the date, as every reader of them expects.
inline void set_date_time(BD_Ind& bi, const CivilDateTime& v) {
    bi.Annee = v.year;
    bi.Mois = v.month;
    bi.Jour = v.day;
    bi.Heure = v.hour;
    bi.Minute = v.minute;
    CorrigerAnneeMois(bi.Correct_Annee, bi.Correct_Mois, bi.Annee, bi.Mois);
}

inline CivilDateTime date_time_of(const BD_Chin& bc) {
    return {get(bc, chart::Annee), get(bc, chart::Mois), get(bc, chart::Jour), get(bc, chart::Heure),
            get(bc, chart::Minute)};
}

inline void set_date_time(BD_Chin& bc, const CivilDateTime& v) {
    put(bc, chart::Annee, v.year);
    put(bc, chart::Mois, v.month);
    put(bc, chart::Jour, v.day);
    put(bc, chart::Heure, v.hour);
    put(bc, chart::Minute, v.minute);
}

// Holds a record's date-time for one step: given a date-time, the record takes it for the
// step; without one, the step may move it. Either way the record has its own date-time back
// when the scope ends, however it ends.
template <class Record>
class DateMove {
public:
    explicit DateMove(Record& r) : r_(r), saved_(date_time_of(r)) {}
    DateMove(Record& r, const CivilDateTime& to) : DateMove(r) { set_date_time(r_, to); }
    ~DateMove() { set_date_time(r_, saved_); }
    DateMove(const DateMove&) = delete;
    DateMove& operator=(const DateMove&) = delete;

    // The record's own date-time, which comes back.
    const CivilDateTime& saved() const { return saved_; }

private:
    Record& r_;
    const CivilDateTime saved_;
};

}  // namespace velda
