// velda_zone_offsets: the offset to universal time that the zone rules give, for checking them
// against another source of civil-time history.
//
// Queries, one per line on standard input:
//     CODE YEAR MONTH DAY HOUR MINUTE LNG_DEGREES LNG_MINUTES LNG_LETTER [QUESTION REPLY]
// answered one per line on standard output:
//     RESULT ZONE OFFSET_HOURS OFFSET_MINUTES QUESTION
// ZONE is the zone code after the call: -1 when no rule set serves the code. A malformed query
// is answered "error" and the tool goes on.
//
//     velda_zone_offsets --changes CODE FROM_YEAR TO_YEAR LNG_DEGREES LNG_MINUTES LNG_LETTER [Q=R ...]
// walks every local hour of those years and prints, for each hour at which the answer differs
// from the hour before, "YEAR MONTH DAY HOUR RESULT ZONE OFFSET_HOURS OFFSET_MINUTES QUESTION".
// Each Q=R (such as 1=N) answers question Q with R, as a host would: the question asked is
// answered and the call made again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "civiltime/dispatch.h"
#include "host_support.h"
#include "records/records.h"

namespace {

using velda::BD_Ind;

struct Answer {
    std::int16_t result = 0;
    std::int32_t zone = 0;
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t question = 0;
    bool operator==(const Answer&) const = default;
};

// A birth as the entry points fill it: blank place name, no offset from the caller.
BD_Ind birth(std::int32_t code, int y, int mo, int d, int h, int mi, int lng_d, int lng_m, char letter) {
    BD_Ind bi;
    velda::reset_birth(bi);
    bi.zone_code = code;
    bi.Annee = y;
    bi.Mois = mo;
    bi.Jour = d;
    bi.Heure = h;
    bi.Minute = mi;
    bi.lng_degrees = lng_d;
    bi.lng_minutes = lng_m;
    bi.Lng_Ext = letter;
    bi.QQQ = 0;
    bi.RRR = ' ';
    return bi;
}

Answer ask(BD_Ind bi) {
    Answer a;
    a.result = velda::CalculHeureBas(bi);
    a.zone = bi.zone_code;
    a.hours = bi.offset_hours;
    a.minutes = bi.offset_minutes;
    a.question = bi.QQQ;
    return a;
}

void print(const Answer& a) {
    std::printf("%d %d %d %d %d\n", a.result, a.zone, a.hours, a.minutes, a.question);
}

int queries() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::int32_t code = 0;
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, lng_d = 0, lng_m = 0;
        std::string letter;
        if (!(in >> code >> y >> mo >> d >> h >> mi >> lng_d >> lng_m >> letter) || letter.size() != 1) {
            std::printf("error\n");
            continue;
        }
        BD_Ind bi = birth(code, y, mo, d, h, mi, lng_d, lng_m, letter[0]);
        int question = 0;
        std::string reply;
        if (in >> question >> reply) {
            if (reply.size() != 1) {
                std::printf("error\n");
                continue;
            }
            bi.QQQ = question;
            bi.RRR = reply[0];
        }
        print(ask(bi));
    }
    std::fflush(stdout);
    return 0;
}

// The host's side of the question protocol: a question it has an answer for is answered.
Answer ask_answering(const BD_Ind& bi, const std::string (&answers)[10]) {
    Answer a = ask(bi);
    if (a.result == 1 && a.question >= 0 && a.question < 10 && !answers[a.question].empty()) {
        BD_Ind again = bi;
        again.QQQ = a.question;
        again.RRR = answers[a.question][0];
        a = ask(again);
    }
    return a;
}

int changes(int argc, char** argv) {
    std::string answers[10];
    bool well_formed = argc >= 8;
    for (int i = 8; well_formed && i < argc; ++i) {
        const std::string a = argv[i];
        well_formed = a.size() == 3 && a[0] >= '0' && a[0] <= '9' && a[1] == '=';
        if (well_formed) answers[a[0] - '0'] = a.substr(2);
    }
    if (!well_formed) {
        std::fprintf(stderr, "usage: velda_zone_offsets --changes CODE FROM_YEAR TO_YEAR LNG_DEGREES "
                             "LNG_MINUTES LNG_LETTER [Q=R ...]\n");
        return 2;
    }
    const std::int32_t code = std::atoi(argv[2]);
    const int from_year = std::atoi(argv[3]);
    const int to_year = std::atoi(argv[4]);
    const int lng_d = std::atoi(argv[5]);
    const int lng_m = std::atoi(argv[6]);
    const char letter = argv[7][0];
    bool first = true;
    Answer before;
    for (int y = from_year; y <= to_year; ++y) {
        for (int mo = 1; mo <= 12; ++mo) {
            const int days = velda::host::days_in_month(y, mo);
            for (int d = 1; d <= days; ++d) {
                for (int h = 0; h < 24; ++h) {
                    const Answer now = ask_answering(birth(code, y, mo, d, h, 0, lng_d, lng_m, letter), answers);
                    if (!first && !(now == before)) {
                        std::printf("%d %d %d %d ", y, mo, d, h);
                        print(now);
                    }
                    first = false;
                    before = now;
                }
            }
        }
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--changes") return changes(argc, argv);
    if (argc > 1) {
        std::fprintf(stderr, "usage: velda_zone_offsets < queries, or velda_zone_offsets --changes ...\n");
        return 2;
    }
    return queries();
}
