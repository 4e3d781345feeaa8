/* A program of the installed in-memory library in plain C: a simulated natal chart (which needs
   no lunar table) has its houses, its trace and no pending question; its forecast with an empty
   table finds no lunar date and still gives the report's 26 values. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "velda.h"

int main(void) {
    velda_settings settings;
    velda_birth birth;
    velda_traces* traces = malloc(sizeof *traces);
    velda_natal_result* natal = malloc(sizeof *natal);
    velda_forecast_result* forecast = malloc(sizeof *forecast);
    velda_moment when = {2024, 2, 10, 12, 0, -8, 0};
    int32_t code;
    const char* trace = "Longitude Est/Ouest = E Latitude Nord/Sud = N\r\n";

    if (!traces || !natal || !forecast) return 2;
    velda_profile_settings(&settings);
    memset(&birth, 0, sizeof birth);
    birth.year = 1984, birth.month = 6, birth.day = 15, birth.hour = 10, birth.minute = 30;
    birth.offset_hours = -8, birth.lng_degrees = 116, birth.lng_minutes = 23;
    birth.sim_year = 1984, birth.sim_lunar_month = 5, birth.sim_lunar_day = 16;
    birth.sim_chinese_hour = 6, birth.sim_w[0] = 1, birth.sim_w[1] = 1, birth.sim_w[2] = 2;
    birth.sim_w[3] = 1, birth.sim_w[4] = 2;
    birth.lng_letter = 'E', birth.lat_letter = 'N';
    birth.person = 42;
    memcpy(birth.name, "ZHANG          ", VELDA_TEXT_SIZE);
    memcpy(birth.first_name, "SIMULATION     ", VELDA_TEXT_SIZE);

    code = velda_natal(&birth, &settings, NULL, 1, natal, traces);
    if (code != VELDA_OK || !natal->stored || natal->question != 0 ||
        strcmp(traces->basic, trace) != 0) {
        fprintf(stderr, "natal: code %ld\n", (long)code);
        return 1;
    }
    static const int16_t empty_table[VELDA_LUNAR_TABLE_WORDS];
    code = velda_forecast(natal->chart, &when, &settings, empty_table, 1, forecast);
    if (code != VELDA_LUNAR_NOT_FOUND || !forecast->stored ||
        strncmp(forecast->report.text, "[Bonnes]\r\nKB1=", 14) != 0 ||
        forecast->report.values[VELDA_REPORT_KEYS - 1].offset == 0) {
        fprintf(stderr, "forecast: code %ld\n", (long)code);
        return 1;
    }
    puts("the installed in-memory library computes");
    free(traces);
    free(natal);
    free(forecast);
    return 0;
}
