/* A C host of the installed chart library: the README's birth (a woman born in Paris on
   17 May 1990 at 14:30) by tz name, its document printed as veldachart natal --json prints it. */
#include <stdio.h>

#include <velda_chart.h>

int main(void) {
    velda_chart_request request = VELDA_CHART_REQUEST_INIT;
    velda_chart_error error = VELDA_CHART_ERROR_INIT;
    velda_chart* chart = NULL;
    char* document = NULL;
    size_t length = 0;
    request.name = "DUPONT";
    request.first_name = "MARIE";
    request.person = 42;
    request.sex = 1;
    request.year = 1990;
    request.month = 5;
    request.day = 17;
    request.hour = 14;
    request.minute = 30;
    request.place = VELDA_PLACE_TZ;
    request.tz = "Europe/Paris";
    if (velda_chart_version() / 10000 != VELDA_CHART_VERSION_MAJOR) {
        fprintf(stderr, "chart library %d, header %d\n", (int)velda_chart_version(), VELDA_CHART_VERSION);
        return 1;
    }
    if (velda_chart_compute(&request, &chart, &error) != VELDA_STATUS_OK ||
        velda_chart_document(chart, NULL, &document, &length, &error) != VELDA_STATUS_OK) {
        fprintf(stderr, "%s (%s): %s\n", velda_status_text(error.status), error.field, error.message);
        velda_chart_free(chart);
        return 1;
    }
    fwrite(document, 1, length, stdout);
    velda_chart_text_free(document);
    velda_chart_free(chart);
    return 0;
}
