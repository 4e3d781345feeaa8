/*
 * Veldalibd: Chinese horoscope charts of the twelve houses.
 *
 * Three entry points compute a natal chart and store it in "<person>.LYS" (one 4,760-byte
 * record) in the current directory, or forecast a stored chart for today or for a given date,
 * updating that file and writing the report "<person>.III". Every call returns a result code
 * and also stores it through its last argument. The entry points are not reentrant: call them
 * from one thread at a time, with the current directory holding THM.INI and TMP.INI or
 * CARTE.INI. The same calculation without files, for any number of threads, is in velda.h.
 */
#ifndef VELDALIBD_H
#define VELDALIBD_H

#include <stdint.h>

#include "velda_codes.h"

#if defined(_WIN32)
#define VELDA_CALL __stdcall
#else
#define VELDA_CALL
#endif

#if defined(VELDA_BUILDING_LIBRARY)
#if defined(_WIN32)
#define VELDA_API
#else
#define VELDA_API __attribute__((visibility("default")))
#endif
#else
#define VELDA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- birth-data block: byte offsets of 16-bit little-endian words ---- */
#define VELDA_BLK_DAY 0
#define VELDA_BLK_MONTH 2
#define VELDA_BLK_YEAR 4
#define VELDA_BLK_SEX 6          /* low byte: 0 or 1 */
#define VELDA_BLK_QUESTION 8     /* QuesRH: question answered / question asked */
#define VELDA_BLK_REPLY 10       /* Reph: 0 none, 1 yes, 2 no */
#define VELDA_BLK_OFFSET_HOURS 12   /* universal time = local time + offset (east negative) */
#define VELDA_BLK_OFFSET_MINUTES 14
#define VELDA_BLK_ZONE 16
#define VELDA_BLK_HOUR 18        /* low byte */
#define VELDA_BLK_MINUTE 20      /* low byte */
#define VELDA_BLK_SIM_YEAR 134   /* simulation in; forecasts out: natal year */
#define VELDA_BLK_SIM_LUNAR_MONTH 136
#define VELDA_BLK_SIM_LUNAR_DAY 138
#define VELDA_BLK_SIM_CHINESE_HOUR 140
#define VELDA_BLK_SIM_W1 142     /* forecasts out: branch of the birth year */
#define VELDA_BLK_SIM_W2 144     /* forecasts out: stem */
#define VELDA_BLK_SIM_W3 146     /* forecasts out: element */
#define VELDA_BLK_SIM_W4 148     /* forecasts out: cycle of thirty minus one */
#define VELDA_BLK_SIM_W5 150     /* forecasts out: polarity */
#define VELDA_BLK_LAT_DEGREES 356
#define VELDA_BLK_LAT_MINUTES 358
#define VELDA_BLK_LNG_DEGREES 360
#define VELDA_BLK_LNG_MINUTES 362

/* Natal chart: writes "<person>.LYS" and the trace VELDABAS.OUT. lunar_table points to
   VELDA_LUNAR_TABLE_WORDS words; name and first_name to VELDA_TEXT_SIZE bytes each (padded with
   spaces; a name starting with a space means no person). passe is 1 normally. */
VELDA_API int16_t VELDA_CALL VorpaneChin_M1B_DLL(void* block, const int16_t* lunar_table,
                                                 int32_t person, const char* name,
                                                 const char* first_name, const char* lng_letter,
                                                 const char* lat_letter, int32_t passe,
                                                 int32_t* result);

/* Forecast for the local date and time of the call. `unused` has no effect. */
VELDA_API int16_t VELDA_CALL VorpaneChin_M1BPREV_DLL(void* block, const int16_t* lunar_table,
                                                     int32_t person, const char* name,
                                                     const char* first_name,
                                                     const char* lng_letter,
                                                     const char* lat_letter, int32_t unused,
                                                     int32_t passe, int32_t* result);

/* Forecast for a given local date and time (low 16 bits of each of the five values). */
VELDA_API int16_t VELDA_CALL VorpaneChin_M1BPREV2_DLL(
    void* block, const int16_t* lunar_table, int32_t person, uint32_t day, uint32_t month,
    uint32_t year, uint32_t hour, uint32_t minute, const char* name, const char* first_name,
    const char* lng_letter, const char* lat_letter, int32_t unused, int32_t passe,
    int32_t* result);

#ifdef __cplusplus
}
#endif

#endif /* VELDALIBD_H */
