/*
 * velda_chart: a chart of the twelve houses from one request, and its views.
 *
 * Above the in-memory calls of velda.h: the request names the person, the local birth date and
 * time, the place (a tz database name, a zone code of the core's history, or a fixed offset;
 * longitude and latitude given or taken from the zone table), the answers to the core's
 * questions, the settings and optionally a forecast moment. velda_chart_compute runs the
 * question protocol and the retry with the previous lunar year's table, and gives a chart
 * object; its views are the JSON document (schema/chart-document.schema.json), the SVG picture
 * and the text square. The calendar data and the star names are compiled in.
 *
 * Every call may be made from any number of threads at once; none throws or aborts, and none
 * sets a process-wide value but velda_chart_add_zone_data. A failure is a status with, when an error value is given, the field of the
 * request it concerns and a one-line message in the words of the veldachart command line.
 * Texts are UTF-8. Link with -lvelda_chart (pkg-config velda_chart, or find_package(velda_chart)
 * and velda::velda_chart).
 */
#ifndef VELDA_CHART_H
#define VELDA_CHART_H

#include <stddef.h>
#include <stdint.h>

#if defined(VELDA_CHART_BUILDING) && !defined(_WIN32)
#define VELDA_CHART_PUBLIC __attribute__((visibility("default")))
#else
#define VELDA_CHART_PUBLIC
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header; velda_chart_version() gives the library's, as
   major * 10000 + minor * 100 + patch. */
#define VELDA_CHART_VERSION_MAJOR 1
#define VELDA_CHART_VERSION_MINOR 0
#define VELDA_CHART_VERSION_PATCH 0
#define VELDA_CHART_VERSION 10000
VELDA_CHART_PUBLIC int32_t velda_chart_version(void);

/* Statuses; the numbers are veldachart's exit codes for the same failures. */
#define VELDA_STATUS_OK 0
#define VELDA_STATUS_UNEXPECTED 1  /* the core returned a result code the library does not know */
#define VELDA_STATUS_REFUSED 2     /* a value of the request was refused; nothing was computed */
#define VELDA_STATUS_QUESTION 3    /* the core asked a question the request does not answer */
#define VELDA_STATUS_OUT_OF_DATA 4 /* the date lies outside the lunar calendar data (1600 to 2100) */
#define VELDA_STATUS_NOT_A_CHART 5 /* stored bytes that are not a chart record of this layout */
#define VELDA_STATUS_CHART_RANGE 8 /* the chart holds a birth the core cannot date (result 901) */
#define VELDA_STATUS_INTERNAL 9    /* a failure inside, an allocation failure among them */

/* A status in words ("refused", ...); "unknown status" for another number. */
VELDA_CHART_PUBLIC const char* velda_status_text(int32_t status);

/* What a failed call says. Set `size` (VELDA_CHART_ERROR_INIT does). */
typedef struct velda_chart_error {
    uint32_t size;
    int32_t status;
    int32_t question;   /* with VELDA_STATUS_QUESTION: the question's number */
    char field[64];     /* the request field(s) concerned, in the command line's words, ", "
                           between several; empty for none. Word: members of the request
                           name, first_name, person, sex, method, longevity, system: the same;
                           date: year, month, day; time: hour, minute;
                           tz: place, tz; offset: offset_minutes_east, has_offset;
                           zone_code: place, zone_code;
                           choose_offset: has_chosen_offset, chosen_offset_minutes_east;
                           lon: has_coordinates, lng_*; lat: has_coordinates, lat_*;
                           answer: answers; rat: rat_midnight; lang: language;
                           forecast_date: forecast, forecast_year, _month, _day;
                           forecast_time: forecast_hour, _minute; forecast_tz: forecast_tz;
                           forecast_offset: forecast_offset_minutes_east;
                           forecast_choose_offset: forecast_has_chosen_offset,
                           forecast_chosen_offset_minutes_east; size: size */
    char message[1024]; /* one line, cut at a character boundary when longer */
} velda_chart_error;
#define VELDA_CHART_ERROR_INIT {sizeof(velda_chart_error), 0, 0, "", ""}

/* Where the birth's clock offset comes from. */
#define VELDA_PLACE_TZ 1        /* tz: a tz database name such as "Europe/Paris" */
#define VELDA_PLACE_ZONE_CODE 2 /* zone_code, with offset_minutes_east for a code that keeps it */
#define VELDA_PLACE_OFFSET 3    /* offset_minutes_east, with the coordinates */

#define VELDA_CHART_QUESTIONS 32

/* A request. Start from VELDA_CHART_REQUEST_INIT: a field left 0 (or NULL) takes its default,
   given in its comment; `size` lets the struct grow without breaking older callers. */
typedef struct velda_chart_request {
    uint32_t size;
    const char* name;       /* UTF-8, at most 14 characters of Windows-1252; NULL: "PERSON" */
    const char* first_name; /* NULL: "CHART" */
    int32_t person;         /* the person number a chart file would be named by */
    int32_t sex;            /* 0 man, 1 woman */
    int32_t year, month, day, hour, minute; /* the birth on the local clock */
    int32_t place;          /* VELDA_PLACE_...; required */
    const char* tz;
    int32_t zone_code;
    int32_t has_offset;            /* 1: offset_minutes_east is given (always with VELDA_PLACE_OFFSET) */
    int32_t offset_minutes_east;   /* local = universal + offset: Paris in winter 60 */
    int32_t has_chosen_offset;     /* 1: for a local time skipped or repeated by the clocks */
    int32_t chosen_offset_minutes_east;
    int32_t has_coordinates;       /* 0: the zone table's place of tz */
    int32_t lng_degrees, lng_minutes;
    char lng_letter;               /* 'E', or 'W' (or 'O') for west */
    int32_t lat_degrees, lat_minutes;
    char lat_letter;               /* 'N' or 'S' */
    int8_t answers[VELDA_CHART_QUESTIONS]; /* answers[q]: 0 none, 1 yes, 2 no */
    /* Settings; 0: the command line's default. */
    int32_t method;       /* 1 (default), 2 or 3 */
    int32_t rat_midnight; /* 0: the hour of the Rat from 23:00 (default); 1: from 0:00 */
    int32_t longevity;    /* 1 (default) by the bureau, 2 by sex and stem */
    const char* system;   /* "PEKIN" (default) or "HANOI" */
    int32_t language;     /* 1 English (default), 33 French */
    /* A forecast of the natal chart, when `forecast` is 1: its moment on the clock of
       forecast_tz, or with the offset forecast_offset_minutes_east when forecast_tz is NULL. */
    int32_t forecast;
    int32_t forecast_year, forecast_month, forecast_day, forecast_hour, forecast_minute;
    const char* forecast_tz;
    int32_t forecast_offset_minutes_east;
    int32_t forecast_has_chosen_offset; /* 1: for a forecast moment skipped or repeated by forecast_tz's clocks */
    int32_t forecast_chosen_offset_minutes_east;
} velda_chart_request;
#ifdef __cplusplus
inline velda_chart_request velda_chart_request_init_(void) {
    velda_chart_request r{};
    r.size = sizeof r;
    return r;
}
#define VELDA_CHART_REQUEST_INIT velda_chart_request_init_()
#else
#define VELDA_CHART_REQUEST_INIT {.size = sizeof(velda_chart_request)}
#endif

typedef struct velda_chart velda_chart; /* opaque; freed by velda_chart_free */

/* The chart of a request. On VELDA_STATUS_OK *chart holds a new chart; otherwise *chart is
   NULL and `error` (which may be NULL) says why. */
VELDA_CHART_PUBLIC int32_t velda_chart_compute(const velda_chart_request* request, velda_chart** chart,
                                               velda_chart_error* error);

/* The chart of a stored record (the 4,760 bytes of a "<person>.LYS" file) and, for a forecast,
   the text of its report file ("<person>.III"; NULL for none). A record that fails the layout's
   invariants is refused with VELDA_STATUS_NOT_A_CHART. */
VELDA_CHART_PUBLIC int32_t velda_chart_from_record(const void* record, size_t size, const char* report,
                                                   size_t report_length, velda_chart** chart,
                                                   velda_chart_error* error);

VELDA_CHART_PUBLIC void velda_chart_free(velda_chart* chart);

/* The chart record (VELDA_CHART_RECORD_SIZE bytes), owned by the chart. */
VELDA_CHART_PUBLIC const unsigned char* velda_chart_record(const velda_chart* chart, size_t* size);

/* What the library did that a reader should know (the offset found, the place taken, the
   answers used, ...): count, then note i, owned by the chart. The note is in English whatever
   the chart's language (the text the views give for an English chart); the views write the
   notes in the chart's language (French for `language` 33). */
VELDA_CHART_PUBLIC size_t velda_chart_note_count(const velda_chart* chart);
VELDA_CHART_PUBLIC const char* velda_chart_note(const velda_chart* chart, size_t i);

/* How a view is drawn. Start from VELDA_CHART_VIEW_INIT. */
typedef struct velda_chart_view {
    uint32_t size;
    int32_t compact; /* the document: 1 on one line, 0 indented (default) */
    int32_t ascii;   /* the square: 1 without box characters or hanzi, tone numbers */
    int32_t width;   /* the square: terminal columns (at least 80); 0 the full square */
    int32_t inline_svg; /* the picture: 1 the <svg> element alone, for a page */
} velda_chart_view;
#define VELDA_CHART_VIEW_INIT {sizeof(velda_chart_view), 0, 0, 0, 0}

/* The views, each written into a new zero-ended text (*text, freed by velda_chart_text_free)
   of *length bytes. view may be NULL for the defaults. */
VELDA_CHART_PUBLIC int32_t velda_chart_document(const velda_chart* chart, const velda_chart_view* view,
                                                char** text, size_t* length, velda_chart_error* error);
VELDA_CHART_PUBLIC int32_t velda_chart_svg(const velda_chart* chart, const velda_chart_view* view, char** text,
                                           size_t* length, velda_chart_error* error);
VELDA_CHART_PUBLIC int32_t velda_chart_square(const velda_chart* chart, const velda_chart_view* view,
                                              char** text, size_t* length, velda_chart_error* error);
/* The record view: every field of the chart record by the names of veldalibd_chart.h, the names
   a person reads beside them, a forecast's report and the notes, as veldachart --json=record
   prints them. */
VELDA_CHART_PUBLIC int32_t velda_chart_record_view(const velda_chart* chart, const velda_chart_view* view,
                                                   char** text, size_t* length, velda_chart_error* error);
VELDA_CHART_PUBLIC void velda_chart_text_free(char* text);

/* The picture's style sheet (CSS) on its own, for a page that shows several pictures. */
VELDA_CHART_PUBLIC const char* velda_chart_style_sheet(void);

/* A question of the core in words: what it asks and what each answer means; NULL for a
   number the library does not know. */
VELDA_CHART_PUBLIC const char* velda_chart_question_text(int32_t question, const char** yes, const char** no);

/* Zone data for a tz name, instead of the system's files (which a WebAssembly build lacks):
   the bytes of a TZif file, copied. Give it before the name's first use. Returns
   VELDA_STATUS_OK, or VELDA_STATUS_REFUSED for a name or data that cannot be a zone. */
VELDA_CHART_PUBLIC int32_t velda_chart_add_zone_data(const char* name, const void* tzif, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* VELDA_CHART_H */
