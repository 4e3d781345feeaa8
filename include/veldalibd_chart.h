/*
 * Veldalibd chart file: the layout of "<person>.LYS", one record of VELDA_CHART_RECORD_SIZE
 * bytes, for hosts that read the file byte for byte.
 *
 * Integers are little-endian; I32 is a signed 32-bit integer, U8 an unsigned byte, CHR one
 * Windows-1252 character, STR a length byte followed by (width - 1) character positions, EXT a
 * 10-byte x87 extended float, RAW bytes carried as they are. Offsets are from the start of the
 * record (or of the sub-record for the date block, house slot, forecast entry and star entry).
 */
#ifndef VELDALIBD_CHART_H
#define VELDALIBD_CHART_H

#include "veldalibd.h"

/* ---- top-level fields ---- */
#define VELDA_LYS_NOM 4              /* STR, 14 characters: the name */
#define VELDA_LYS_PRENOM 19          /* STR, 14: the second text; "SIMULATION..." = simulation */
#define VELDA_LYS_QQQ 60             /* I32: question number passed by the host */
#define VELDA_LYS_RRR 64             /* CHR: reply letter passed, ' ', 'O' or 'N' */
#define VELDA_LYS_ANNEE 68           /* I32: year of the chart date */
#define VELDA_LYS_MOIS 72            /* I32: month */
#define VELDA_LYS_JOUR 92            /* I32: day */
#define VELDA_LYS_HEURE 96           /* I32: hour of birth, local clock */
#define VELDA_LYS_HL 100             /* I32: civil hour */
#define VELDA_LYS_MHL 104            /* I32: civil minute */
#define VELDA_LYS_HGMT 108           /* I32: universal hour */
#define VELDA_LYS_MHGMT 112          /* I32: universal minute */
#define VELDA_LYS_HSL 116            /* I32: local solar hour */
#define VELDA_LYS_MHSL 120           /* I32: local solar minute */
#define VELDA_LYS_MINUTE 124         /* I32: minute of birth, local clock */
#define VELDA_LYS_OFFSET_HOURS 128   /* I32: universal = local + offset (east negative) */
#define VELDA_LYS_OFFSET_MINUTES 132 /* I32 */
#define VELDA_LYS_CHINESE_HOUR 170   /* U8: 1..12, 1 = hour of the Rat */
#define VELDA_LYS_LUNAR_DAY 172      /* I32 */
#define VELDA_LYS_LUNAR_MONTH 176    /* U8 */
#define VELDA_LYS_NATAL_BLOCK 180    /* date block of the birth */
#define VELDA_LYS_FORECAST_BLOCK 316 /* date block of the last forecast */
#define VELDA_LYS_HEURE_DU_RAT 452   /* I32: settings in force */
#define VELDA_LYS_OPTION_LONGEVITE 456
#define VELDA_LYS_METHODE 460
#define VELDA_LYS_NIVEAU 464
#define VELDA_LYS_HSYST 468          /* STR, 14 */
#define VELDA_LYS_HPEK 484           /* I32: reference meridian offset, hours */
#define VELDA_LYS_MPEK 488           /* I32: minutes */
#define VELDA_LYS_SUITE_MAISONS 492  /* 12 U8: the house numbered i is at 491 + i */
#define VELDA_LYS_MAISON_VIE 492     /* U8: life house */
#define VELDA_LYS_MAISON_CORPS 504   /* U8: body house */
#define VELDA_LYS_FORECAST_START_HOUSE 4552 /* U8 */
#define VELDA_LYS_PLACE_NAME 4586    /* STR, 15 */
#define VELDA_LYS_PLACE_TEXT2 4602   /* STR, 15 */
#define VELDA_LYS_ZONE_CODE 4620     /* I32 */
#define VELDA_LYS_LAT_DEGREES 4624   /* I32 */
#define VELDA_LYS_LAT_MINUTES 4628   /* I32 */
#define VELDA_LYS_LAT_LETTER 4632    /* CHR: 'N' or 'S' */
#define VELDA_LYS_LNG_DEGREES 4636   /* I32 */
#define VELDA_LYS_LNG_MINUTES 4640   /* I32 */
#define VELDA_LYS_LNG_LETTER 4644    /* CHR: 'E' or 'O' */
#define VELDA_LYS_SEXE 4708          /* I32: 0 man, 1 woman */
#define VELDA_LYS_YIN_FILE_NAME 4716 /* STR, 12 */
#define VELDA_LYS_NOM_LAS 4729       /* STR, 14 */
#define VELDA_LYS_NOM_CLE 4744       /* STR, 14 */

/* ---- date block: 136 bytes ---- */
#define VELDA_DATE_BLOCK_SIZE 136
#define VELDA_DB_YEAR 0              /* I32 */
#define VELDA_DB_MONTH 4             /* I32 */
#define VELDA_DB_DAY 8               /* I32 */
#define VELDA_DB_HOUR 12             /* I32 */
#define VELDA_DB_MINUTE 16           /* I32 */
#define VELDA_DB_LUNAR_MONTH 20      /* U8 */
#define VELDA_DB_LUNAR_DAY 24        /* I32 */
#define VELDA_DB_CHINESE_HOUR 28     /* U8 */
#define VELDA_DB_STEM 29             /* U8: 1..10 */
#define VELDA_DB_BRANCH 30           /* U8: 1..12, 1 = Rat */
#define VELDA_DB_BUREAU 32           /* I32: 2..6 */
#define VELDA_DB_ELEMENT_BUREAU 36   /* U8 */
#define VELDA_DB_ELEMENT 37          /* U8: element of the year */
#define VELDA_DB_CYCLE30 38          /* U8: position in the cycle of thirty, minus one */
#define VELDA_DB_POLARITY 39         /* U8 */
#define VELDA_DB_RESULTS 40          /* 5 U8 (forecast block): year, month base, month, day and
                                        hour houses */
#define VELDA_DB_LUNAR_BLOCK 48      /* 88 bytes: the lunar block of the chart date */
#define VELDA_LUNAR_BLOCK_SIZE 88

/* ---- house slot h (1..12) at VELDA_LYS_HOUSE(h): 176 bytes ---- */
#define VELDA_HOUSE_SLOT_SIZE 176
#define VELDA_LYS_HOUSE(h) (332 + 176 * (h))
#define VELDA_HS_ANIMAL 0            /* STR, 14 */
#define VELDA_HS_POLARITY 15         /* U8: 1 yin, 2 yang */
#define VELDA_HS_ELEMENT 32          /* U8 */
#define VELDA_HS_ELEMENT2 33         /* U8 */
#define VELDA_HS_NUMBER 36           /* I32: number counted from the life house */
#define VELDA_HS_STAR_COUNT 40       /* I32 */
#define VELDA_HS_FIRST_AGE 44        /* I32: first age of the ten-year period */
#define VELDA_HS_STAR_LIST 48        /* star codes, one byte each, star count of them */
#define VELDA_HS_STAR_CAPACITY 125

/* ---- forecast entry of house h (1..12) at VELDA_LYS_FORECAST_ENTRY(h): 36 bytes ---- */
#define VELDA_FORECAST_ENTRY_SIZE 36
#define VELDA_LYS_FORECAST_ENTRY(h) (2584 + 36 * (h))
#define VELDA_FE_COUNT 20            /* I32: moving stars in the house */
#define VELDA_FE_START_DAY 24        /* I32: civil start of the lunar month laid on the house */
#define VELDA_FE_START_MONTH 28      /* I32 */
#define VELDA_FE_CODES 32            /* 4 U8: moving star codes */
#define VELDA_FE_CAPACITY 4

/* ---- star entry of star k (1..125) at VELDA_LYS_STAR(k): 12 bytes ---- */
#define VELDA_STAR_ENTRY_SIZE 12
#define VELDA_STAR_COUNT 125
#define VELDA_LYS_STAR(k) (3040 + 12 * (k))
#define VELDA_SE_HOUSE 0             /* U8: 0 = not placed */
#define VELDA_SE_ETAT 8              /* U8: state value */
#define VELDA_SE_CLASSE 9            /* U8 */
#define VELDA_SE_ELEMENT 10          /* U8 */
#define VELDA_SE_POLARITE 11         /* U8 */

/* ---- the whole record as a table of fields, for hosts that decode every byte ---- */
enum velda_field_kind {
    VELDA_FIELD_I32,
    VELDA_FIELD_U8,
    VELDA_FIELD_CHR,
    VELDA_FIELD_STR,
    VELDA_FIELD_EXT,
    VELDA_FIELD_RAW,
    VELDA_FIELD_DATE_BLOCK,
    VELDA_FIELD_HOUSE_SLOTS,
    VELDA_FIELD_FORECAST_ENTRIES,
    VELDA_FIELD_STAR_ENTRIES
};

struct velda_field {
    const char* name;
    unsigned short offset;
    unsigned short width;
    enum velda_field_kind kind;
};

/* In file order; the rows tile the record without gap or overlap. */
static const struct velda_field velda_chart_fields[] = {
    {"reserved_0", 0, 4, VELDA_FIELD_RAW},
    {"Nom", VELDA_LYS_NOM, 15, VELDA_FIELD_STR},
    {"Prenom", VELDA_LYS_PRENOM, 15, VELDA_FIELD_STR},
    {"reserved_34", 34, 26, VELDA_FIELD_RAW},
    {"QQQ", VELDA_LYS_QQQ, 4, VELDA_FIELD_I32},
    {"RRR", VELDA_LYS_RRR, 1, VELDA_FIELD_CHR},
    {"reserved_65", 65, 3, VELDA_FIELD_RAW},
    {"Annee", VELDA_LYS_ANNEE, 4, VELDA_FIELD_I32},
    {"Mois", VELDA_LYS_MOIS, 4, VELDA_FIELD_I32},
    {"reserved_76", 76, 16, VELDA_FIELD_RAW},
    {"Jour", VELDA_LYS_JOUR, 4, VELDA_FIELD_I32},
    {"Heure", VELDA_LYS_HEURE, 4, VELDA_FIELD_I32},
    {"HL", VELDA_LYS_HL, 4, VELDA_FIELD_I32},
    {"MHL", VELDA_LYS_MHL, 4, VELDA_FIELD_I32},
    {"HGMT", VELDA_LYS_HGMT, 4, VELDA_FIELD_I32},
    {"MHGMT", VELDA_LYS_MHGMT, 4, VELDA_FIELD_I32},
    {"HSL", VELDA_LYS_HSL, 4, VELDA_FIELD_I32},
    {"MHSL", VELDA_LYS_MHSL, 4, VELDA_FIELD_I32},
    {"Minute", VELDA_LYS_MINUTE, 4, VELDA_FIELD_I32},
    {"offset_hours", VELDA_LYS_OFFSET_HOURS, 4, VELDA_FIELD_I32},
    {"offset_minutes", VELDA_LYS_OFFSET_MINUTES, 4, VELDA_FIELD_I32},
    {"reserved_136", 136, 8, VELDA_FIELD_RAW},
    {"reserved_144", 144, 15, VELDA_FIELD_STR},
    {"reserved_159", 159, 1, VELDA_FIELD_RAW},
    {"reserved_160", 160, 10, VELDA_FIELD_EXT},
    {"chinese_hour", VELDA_LYS_CHINESE_HOUR, 1, VELDA_FIELD_U8},
    {"reserved_171", 171, 1, VELDA_FIELD_RAW},
    {"lunar_day", VELDA_LYS_LUNAR_DAY, 4, VELDA_FIELD_I32},
    {"lunar_month", VELDA_LYS_LUNAR_MONTH, 1, VELDA_FIELD_U8},
    {"reserved_177", 177, 3, VELDA_FIELD_RAW},
    {"natal_date", VELDA_LYS_NATAL_BLOCK, VELDA_DATE_BLOCK_SIZE, VELDA_FIELD_DATE_BLOCK},
    {"forecast_date", VELDA_LYS_FORECAST_BLOCK, VELDA_DATE_BLOCK_SIZE, VELDA_FIELD_DATE_BLOCK},
    {"HeureduRat", VELDA_LYS_HEURE_DU_RAT, 4, VELDA_FIELD_I32},
    {"Option_Longevite", VELDA_LYS_OPTION_LONGEVITE, 4, VELDA_FIELD_I32},
    {"Methode", VELDA_LYS_METHODE, 4, VELDA_FIELD_I32},
    {"Niveau", VELDA_LYS_NIVEAU, 4, VELDA_FIELD_I32},
    {"HSyst", VELDA_LYS_HSYST, 15, VELDA_FIELD_STR},
    {"reserved_483", 483, 1, VELDA_FIELD_RAW},
    {"HPek", VELDA_LYS_HPEK, 4, VELDA_FIELD_I32},
    {"MPek", VELDA_LYS_MPEK, 4, VELDA_FIELD_I32},
    {"Suite_Maisons", VELDA_LYS_SUITE_MAISONS, 12, VELDA_FIELD_RAW},
    {"Maison_Corps", VELDA_LYS_MAISON_CORPS, 1, VELDA_FIELD_U8},
    {"reserved_505", 505, 3, VELDA_FIELD_RAW},
    {"houses", 508, 12 * VELDA_HOUSE_SLOT_SIZE, VELDA_FIELD_HOUSE_SLOTS},
    {"forecast_houses", 2620, 12 * VELDA_FORECAST_ENTRY_SIZE, VELDA_FIELD_FORECAST_ENTRIES},
    {"stars", 3052, VELDA_STAR_COUNT * VELDA_STAR_ENTRY_SIZE, VELDA_FIELD_STAR_ENTRIES},
    {"forecast_start_house", VELDA_LYS_FORECAST_START_HOUSE, 1, VELDA_FIELD_U8},
    {"reserved_4553", 4553, 7, VELDA_FIELD_RAW},
    {"reserved_4560", 4560, 10, VELDA_FIELD_EXT},
    {"reserved_4570", 4570, 6, VELDA_FIELD_RAW},
    {"reserved_4576", 4576, 10, VELDA_FIELD_EXT},
    {"place_name", VELDA_LYS_PLACE_NAME, 16, VELDA_FIELD_STR},
    {"place_text2", VELDA_LYS_PLACE_TEXT2, 16, VELDA_FIELD_STR},
    {"reserved_4618", 4618, 2, VELDA_FIELD_RAW},
    {"zone_code", VELDA_LYS_ZONE_CODE, 4, VELDA_FIELD_I32},
    {"lat_degrees", VELDA_LYS_LAT_DEGREES, 4, VELDA_FIELD_I32},
    {"lat_minutes", VELDA_LYS_LAT_MINUTES, 4, VELDA_FIELD_I32},
    {"lat_letter", VELDA_LYS_LAT_LETTER, 1, VELDA_FIELD_CHR},
    {"reserved_4633", 4633, 3, VELDA_FIELD_RAW},
    {"lng_degrees", VELDA_LYS_LNG_DEGREES, 4, VELDA_FIELD_I32},
    {"lng_minutes", VELDA_LYS_LNG_MINUTES, 4, VELDA_FIELD_I32},
    {"lng_letter", VELDA_LYS_LNG_LETTER, 1, VELDA_FIELD_CHR},
    {"reserved_4645", 4645, 31, VELDA_FIELD_STR},
    {"reserved_4676", 4676, 6, VELDA_FIELD_STR},
    {"reserved_4682", 4682, 26, VELDA_FIELD_STR},
    {"Sexe", VELDA_LYS_SEXE, 4, VELDA_FIELD_I32},
    {"reserved_4712", 4712, 4, VELDA_FIELD_RAW},
    {"yin_file_name", VELDA_LYS_YIN_FILE_NAME, 13, VELDA_FIELD_STR},
    {"Nom_Las", VELDA_LYS_NOM_LAS, 15, VELDA_FIELD_STR},
    {"Nom_Cle", VELDA_LYS_NOM_CLE, 15, VELDA_FIELD_STR},
    {"reserved_4759", 4759, 1, VELDA_FIELD_RAW},
};

static const struct velda_field velda_date_block_fields[] = {
    {"year", VELDA_DB_YEAR, 4, VELDA_FIELD_I32},
    {"month", VELDA_DB_MONTH, 4, VELDA_FIELD_I32},
    {"day", VELDA_DB_DAY, 4, VELDA_FIELD_I32},
    {"hour", VELDA_DB_HOUR, 4, VELDA_FIELD_I32},
    {"minute", VELDA_DB_MINUTE, 4, VELDA_FIELD_I32},
    {"lunar_month", VELDA_DB_LUNAR_MONTH, 1, VELDA_FIELD_U8},
    {"reserved_21", 21, 3, VELDA_FIELD_RAW},
    {"lunar_day", VELDA_DB_LUNAR_DAY, 4, VELDA_FIELD_I32},
    {"chinese_hour", VELDA_DB_CHINESE_HOUR, 1, VELDA_FIELD_U8},
    {"stem", VELDA_DB_STEM, 1, VELDA_FIELD_U8},
    {"branch", VELDA_DB_BRANCH, 1, VELDA_FIELD_U8},
    {"reserved_31", 31, 1, VELDA_FIELD_RAW},
    {"Bureau", VELDA_DB_BUREAU, 4, VELDA_FIELD_I32},
    {"Element_Bureau", VELDA_DB_ELEMENT_BUREAU, 1, VELDA_FIELD_U8},
    {"element", VELDA_DB_ELEMENT, 1, VELDA_FIELD_U8},
    {"cycle30_minus1", VELDA_DB_CYCLE30, 1, VELDA_FIELD_U8},
    {"polarity", VELDA_DB_POLARITY, 1, VELDA_FIELD_U8},
    {"results", VELDA_DB_RESULTS, 5, VELDA_FIELD_RAW},
    {"reserved_45", 45, 3, VELDA_FIELD_RAW},
    {"lunar_block", VELDA_DB_LUNAR_BLOCK, VELDA_LUNAR_BLOCK_SIZE, VELDA_FIELD_RAW},
};

static const struct velda_field velda_house_slot_fields[] = {
    {"animal", VELDA_HS_ANIMAL, 15, VELDA_FIELD_STR},
    {"polarity", VELDA_HS_POLARITY, 1, VELDA_FIELD_U8},
    {"not_used_16", 16, 16, VELDA_FIELD_RAW},
    {"element", VELDA_HS_ELEMENT, 1, VELDA_FIELD_U8},
    {"element2", VELDA_HS_ELEMENT2, 1, VELDA_FIELD_U8},
    {"reserved_34", 34, 2, VELDA_FIELD_RAW},
    {"number", VELDA_HS_NUMBER, 4, VELDA_FIELD_I32},
    {"star_count", VELDA_HS_STAR_COUNT, 4, VELDA_FIELD_I32},
    {"first_age", VELDA_HS_FIRST_AGE, 4, VELDA_FIELD_I32},
    {"star_list", VELDA_HS_STAR_LIST, VELDA_HS_STAR_CAPACITY, VELDA_FIELD_RAW},
    {"reserved_173", 173, 3, VELDA_FIELD_RAW},
};

static const struct velda_field velda_forecast_entry_fields[] = {
    {"reserved_0", 0, 20, VELDA_FIELD_RAW},
    {"count", VELDA_FE_COUNT, 4, VELDA_FIELD_I32},
    {"start_day", VELDA_FE_START_DAY, 4, VELDA_FIELD_I32},
    {"start_month", VELDA_FE_START_MONTH, 4, VELDA_FIELD_I32},
    {"codes", VELDA_FE_CODES, VELDA_FE_CAPACITY, VELDA_FIELD_RAW},
};

static const struct velda_field velda_star_entry_fields[] = {
    {"house", VELDA_SE_HOUSE, 1, VELDA_FIELD_U8},
    {"reserved_1", 1, 3, VELDA_FIELD_RAW},
    {"not_used_4", 4, 4, VELDA_FIELD_I32},
    {"Etat", VELDA_SE_ETAT, 1, VELDA_FIELD_U8},
    {"Classe", VELDA_SE_CLASSE, 1, VELDA_FIELD_U8},
    {"Element", VELDA_SE_ELEMENT, 1, VELDA_FIELD_U8},
    {"Polarite", VELDA_SE_POLARITE, 1, VELDA_FIELD_U8},
};

#endif /* VELDALIBD_CHART_H */
