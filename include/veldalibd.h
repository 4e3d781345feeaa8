/*
 * Veldalibd: Chinese horoscope charts of the twelve houses.
 *
 * Three entry points compute a natal chart and store it in "<person>.LYS" (one 4,760-byte
 * record) in the current directory, or forecast a stored chart for today or for a given date,
 * updating that file and writing the report "<person>.III". Every call returns a result code
 * and also stores it through its last argument. The library is not reentrant: call it from one
 * thread at a time, with the current directory holding THM.INI and TMP.INI or CARTE.INI.
 */
#ifndef VELDALIBD_H
#define VELDALIBD_H

#include <stdint.h>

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

/* ---- result codes (function result and *result) ---- */
#define VELDA_OK 0               /* the calculation ran to its end */
#define VELDA_QUESTION 1         /* a question is pending: its number is in block word 8 */
#define VELDA_LUNAR_NOT_FOUND 155 /* the chart date is not in the lunar table passed */
#define VELDA_CODE_166 166       /* mapped from a driver code of 66; not produced today */
#define VELDA_IO_ERROR 900       /* a chart, report, trace or settings file could not be
                                    created, opened, read or written, is not a regular file
                                    (a FIFO, a device, a folder, a link for a trace) or is a
                                    profile file over 1 MiB, or a forecast found no chart file;
                                    nothing was written into the block and the old chart file
                                    and report stand */
#define VELDA_CHART_OUT_OF_RANGE 901 /* forecast: the chart file's birth year, month or day is
                                        outside -32768..32767 or its hour or minute outside
                                        0..255, which no natal call stores; nothing written */
#define VELDA_INTERNAL_ERROR 902 /* the call failed inside the library for a reason other than
                                    a file, such as memory running out; as with 900, nothing
                                    was written into the block and the old chart file and
                                    report stand */

/* ---- sizes ---- */
#define VELDA_CHART_RECORD_SIZE 4760 /* bytes of "<person>.LYS" */
#define VELDA_BLOCK_MIN_SIZE 364     /* the birth-data block must be at least this long */
#define VELDA_LUNAR_TABLE_WORDS 73   /* signed 16-bit words of the year's lunar table */
#define VELDA_TEXT_SIZE 15           /* bytes read from each text argument */

/* ---- chart years ---- */
#define VELDA_FIRST_CHART_YEAR 1600 /* a chart year outside these gives VELDA_OK with empty */
#define VELDA_LAST_CHART_YEAR 2030  /* houses, unless THM.INI sets NIVEAU to: */
#define VELDA_LEVEL_ANY_YEAR 913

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
