/*
 * Veldalibd: the result codes and sizes that the three entry points (veldalibd.h) and the
 * in-memory library (velda.h) share.
 */
#ifndef VELDA_CODES_H
#define VELDA_CODES_H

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
                                        0..255, its birth date or time is no civil date and
                                        clock time, or its name or first name is longer than
                                        14 characters or holds a carriage return or a line
                                        feed, which no natal call stores;
                                        nothing written. natal: a name or first name holding
                                        a carriage return or a line feed, which would break
                                        the report's lines; nothing written.
                                        velda.h: also a value of its arguments outside what
                                        the entry points carry (VELDA_OUT_OF_RANGE) */
#define VELDA_INTERNAL_ERROR 902 /* the call failed inside the library for a reason other than
                                    a file, such as memory running out; as with 900, nothing
                                    was written into the block and the old chart file and
                                    report stand */
#define VELDA_INVALID_ARGUMENT 903 /* nothing computed and nothing written: a birth date or
                                      time, or a dated forecast's moment, that is no civil
                                      date and clock time (day 0, 31 June, hour 25, minute
                                      60); velda.h: also a NULL pointer where a value is
                                      needed, a sex other than 0 or 1, a longitude letter
                                      other than 'E', 'O' or 'W' (west), a latitude letter
                                      other than 'N' or 'S' */

/* ---- sizes ---- */
#define VELDA_CHART_RECORD_SIZE 4760 /* bytes of "<person>.LYS" */
#define VELDA_BLOCK_MIN_SIZE 364     /* the birth-data block must be at least this long */
#define VELDA_LUNAR_TABLE_WORDS 73   /* signed 16-bit words of the year's lunar table */
#define VELDA_TEXT_SIZE 15           /* bytes read from each text argument */

/* ---- chart years ---- */
#define VELDA_FIRST_CHART_YEAR 1600 /* a chart year outside these gives VELDA_OK with empty */
#define VELDA_LAST_CHART_YEAR 2030  /* houses, unless the level (NIVEAU) is: */
#define VELDA_LEVEL_ANY_YEAR 913

#endif /* VELDA_CODES_H */
