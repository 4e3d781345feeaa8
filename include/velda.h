/*
 * velda: Chinese horoscope charts of the twelve houses, in memory.
 *
 * The same calculation as the three entry points of veldalibd.h, without their files and
 * without process-wide values: the caller passes the settings, the birth data and the year's
 * lunar table, and receives the 4,760-byte chart record (the content of "<person>.LYS"), the
 * result code, the traces when asked for, and after a forecast the report's values. No call
 * opens a file or reads or writes a value shared between calls, and none lets an exception or
 * an allocation failure out, so any number of threads may call at once, each with its own
 * outputs. Link with -lvelda (pkg-config velda, or find_package(velda) and velda::velda).
 *
 * Texts are bytes of the Windows-1252 code page.
 */
#ifndef VELDA_H
#define VELDA_H

#include <stddef.h>
#include <stdint.h>

#include "velda_codes.h"

#if defined(VELDA_BUILDING_LIBRARY) && !defined(_WIN32)
#define VELDA_PUBLIC __attribute__((visibility("default")))
#else
#define VELDA_PUBLIC
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A value of the birth data, the settings or the moment outside what the birth-data block or a
   forecast argument can carry (see each field); nothing was computed. */
#define VELDA_OUT_OF_RANGE VELDA_CHART_OUT_OF_RANGE

#define VELDA_SYSTEM_SIZE 80      /* bytes of the system text, its terminating zero included */
#define VELDA_BASIC_TRACE_MAX 64  /* bytes of the natal trace "VELDABAS.OUT" */
#define VELDA_HOUR_TRACE_MAX 4096 /* bytes of the Chinese-hour trace "BASCHB11.out" */
#define VELDA_REPORT_KEYS 26      /* KB1..KB12, KM1..KM12, KMil, KMob */
#define VELDA_REPORT_TEXT_MAX 32768

/* The settings a call computes with: what THM.INI (section CHINOIS) and TMP.INI or CARTE.INI
   (section ANALYSES, key Langue) give the entry points. */
typedef struct velda_settings {
    int32_t heure_du_rat; /* HEURE_DU_RAT: 1 the Rat from midnight, another value from 23:00 */
    int32_t niveau;       /* NIVEAU: 913 accepts a chart year outside 1600..2030 */
    int32_t lgv;          /* LGV: 1 the longevity cycle by the bureau, another by the stem */
    int32_t methode;      /* METHODE: 1, 2 or 3 */
    char systeme[VELDA_SYSTEM_SIZE]; /* SYSTEME, ended by a zero byte: "PEKIN", "HANOI", ... */
    int32_t langue;       /* Langue: 33 the French animal names, another value the English */
} velda_settings;

/* The settings of a host without settings files, as the entry points have them at their first
   call: every number 0 and the system text empty. */
VELDA_PUBLIC void velda_default_settings(velda_settings* settings);

/* The settings a THM.INI without keys and a TMP.INI without Langue give: 1, 1, 1, 1, "PEKIN"
   and language 1. */
VELDA_PUBLIC void velda_profile_settings(velda_settings* settings);

/* The birth data: what the birth-data block holds (each field names its block offset; a word
   is -32768..32767, a byte 0..255), and the texts, letters and person number that the natal
   entry point takes beside it. */
typedef struct velda_birth {
    int32_t day, month, year;         /* words 0, 2, 4 */
    int32_t sex;                      /* byte 6: 0 man, 1 woman */
    int32_t question;                 /* word 8 (QuesRH): the question answered, 0 none */
    int32_t reply;                    /* word 10 (Reph): 0 none, 1 yes, 2 no */
    int32_t offset_hours;             /* word 12: universal time = local time + offset */
    int32_t offset_minutes;           /* word 14: same sign as the hours */
    int32_t zone;                     /* word 16: the zone code of the birth place */
    int32_t hour, minute;             /* bytes 18, 20: local clock time */
    int32_t sim_year;                 /* word 134: simulation only, lunar table year */
    int32_t sim_lunar_month;          /* byte 136 */
    int32_t sim_lunar_day;            /* byte 138 */
    int32_t sim_chinese_hour;         /* byte 140 */
    int32_t sim_w[5];                 /* bytes 142 to 150: lunar block bytes W1 to W5 */
    int32_t lat_degrees, lat_minutes; /* bytes 356, 358 */
    int32_t lng_degrees, lng_minutes; /* bytes 360, 362 */
    char lat_letter;                  /* 'N' or 'S' */
    char lng_letter;                  /* 'E' east, 'O' or 'W' west */
    int32_t person;                   /* names "<person>.BNP" in the chart */
    char name[VELDA_TEXT_SIZE];       /* 15 bytes as they stand; a space first: no person */
    char first_name[VELDA_TEXT_SIZE]; /* "SIMULATION" first: the sim_ values are the chart's */
} velda_birth;

/* Reads the block's words and bytes (at least VELDA_BLOCK_MIN_SIZE bytes) into the birth
   value, as the entry points read them; the letters, the person and the texts are left as
   they are. Returns VELDA_OK, or VELDA_INVALID_ARGUMENT when either pointer is NULL. */
VELDA_PUBLIC int32_t velda_birth_from_block(velda_birth* birth, const void* block);

/* Writes the birth value's words and bytes into the block (a byte field as a word of that
   value), leaving every other offset as it is. Returns VELDA_OK, or VELDA_OUT_OF_RANGE with
   the block untouched (VELDA_INVALID_ARGUMENT when either pointer is NULL). */
VELDA_PUBLIC int32_t velda_birth_to_block(const velda_birth* birth, void* block);

/* The trace texts of a natal call, each what its file would hold (lines ended by CR LF), also
   ended by a zero byte. */
typedef struct velda_traces {
    size_t basic_length;
    char basic[VELDA_BASIC_TRACE_MAX];   /* "VELDABAS.OUT" */
    int32_t hour_written;                /* 0 when the call computed no Chinese hour and the
                                            entry point would leave "BASCHB11.out" as it was */
    size_t hour_length;
    char hour[VELDA_HOUR_TRACE_MAX];     /* "BASCHB11.out" */
} velda_traces;

typedef struct velda_natal_result {
    int32_t code;     /* as returned */
    int32_t question; /* what the entry point writes into block word 8: the question asked */
    int32_t reply;    /* block word 10 */
    int32_t stored;   /* 0 when the name begins with a space: no chart, question and reply are
                         the birth value's, as the entry point leaves the block */
    unsigned char chart[VELDA_CHART_RECORD_SIZE];
} velda_natal_result;

/* The natal chart. lunar_table points to VELDA_LUNAR_TABLE_WORDS words; passe is 1 normally.
   Returns VELDA_OK (the houses are empty when the year lies outside the accepted range),
   VELDA_QUESTION (the chart as far as it was filled; result->question holds the question),
   VELDA_LUNAR_NOT_FOUND, VELDA_OUT_OF_RANGE (also a name or first name holding a carriage
   return or a line feed), VELDA_INVALID_ARGUMENT (a NULL birth, settings or result, a NULL
   lunar table unless the chart is simulated, no civil date and time, a sex other than 0 or 1,
   a letter not among those above, simulated values no chart holds: a Chinese hour or lunar
   month outside 1..12, lunar day outside 1..30, sim_w[0] (branch) outside 1..12, sim_w[1]
   (stem) outside 1..10, sim_w[4] (polarity) outside 1..2) or VELDA_INTERNAL_ERROR. A
   simulated chart takes sim_w[0..4] as its year's branch, stem, element, cycle and polarity.
   On a refusal result->stored is 0, question and reply are the birth's, the chart is all
   zeros and the traces are empty. traces may be NULL. A NULL result is only returned. */
VELDA_PUBLIC int32_t velda_natal(const velda_birth* birth, const velda_settings* settings,
                                 const int16_t* lunar_table, int32_t passe,
                                 velda_natal_result* result, velda_traces* traces);

/* The moment of a forecast: local clock date and time (0..65535 each, as the dated forecast
   entry point reads them) and the offset to universal time of that clock (words). */
typedef struct velda_moment {
    int32_t year, month, day, hour, minute;
    int32_t offset_hours, offset_minutes;
} velda_moment;

/* The forecast report: the text a fresh "<person>.III" holds after the forecast, and where each
   of its 26 values lies in it. */
typedef struct velda_report {
    size_t length;
    char text[VELDA_REPORT_TEXT_MAX]; /* also ended by a zero byte */
    struct {
        uint32_t offset, length;
    } values[VELDA_REPORT_KEYS];      /* in the file's order: KB1..KB12, KM1..KM12, KMil, KMob */
} velda_report;

/* The key and the section of value i of a report (0..VELDA_REPORT_KEYS-1), NULL outside. */
VELDA_PUBLIC const char* velda_report_key(int i);
VELDA_PUBLIC const char* velda_report_section(int i);

typedef struct velda_forecast_result {
    int32_t code;   /* as returned */
    int32_t stored; /* 0 when the chart's name begins with a space: nothing computed */
    unsigned char chart[VELDA_CHART_RECORD_SIZE];
    velda_report report;
} velda_forecast_result;

/* The forecast of a natal chart record for a moment: the updated record and the report. The
   longitude of the solar time is the chart's. Returns VELDA_OK, VELDA_LUNAR_NOT_FOUND,
   VELDA_OUT_OF_RANGE (a moment, or a chart's birth date or time, outside what the entry points
   carry; a chart no natal call stores: no civil birth date and time, or a name holding a line
   break), VELDA_INVALID_ARGUMENT (a NULL pointer, a moment that is no civil date and time)
   or VELDA_INTERNAL_ERROR. On a refusal result->stored is 0, the chart is the one passed
   (all zeros for a NULL chart) and the report is empty. chart may be result->chart. */
VELDA_PUBLIC int32_t velda_forecast(const unsigned char* chart, const velda_moment* moment,
                                    const velda_settings* settings, const int16_t* lunar_table,
                                    int32_t passe, velda_forecast_result* result);

/* What the calculation does with a zone code (birth word 16), from its dispatch table. */
#define VELDA_ZONE_UNSERVED 0     /* no rule set: the code becomes -1, the given offset stands */
#define VELDA_ZONE_RULES 1        /* the place's civil-time history gives the offset */
#define VELDA_ZONE_KEEPS_OFFSET 2 /* the given offset stands, whatever the date */
VELDA_PUBLIC int32_t velda_zone_service(int32_t zone_code);

/* Line i (from 0) of the dispatch table: the zone codes lo..hi it takes (lo == hi for a single
   code). Returns 1, or 0 past the last line. */
VELDA_PUBLIC int32_t velda_zone_code_range(int32_t i, int32_t* lo, int32_t* hi);

/* The questions a birth with the zone code may be put (VELDA_QUESTION): bit q set for
   question q; 0 for a code that asks none. */
VELDA_PUBLIC uint32_t velda_zone_questions(int32_t zone_code);

/* The star that transformation star 58, 59, 60 or 54 of a year's stem (1..10) joins: the chart
   places the transformation in that star's house, by the same table. 0 for any other stem or
   code. */
VELDA_PUBLIC int32_t velda_transformed_star(int32_t stem, int32_t transformation);

#ifdef __cplusplus
}
#endif

#endif /* VELDA_H */
