// veldachart serve: one page compiled into the program and a JSON API over the same chart
// document as --json, on a local HTTP server. Request values only ever become numbers and
// option values of the natal and forecast resolution; nothing reaches a path or a shell.
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "chart_service.h"
#include "commands.h"
#include "web_assets.h"

namespace veldachart {

namespace {

using json = nlohmann::ordered_json;

// A birth with every option is far below this; a request above it is refused unread.
constexpr std::size_t kBodyLimit = 16 * 1024;
constexpr int kWorkers = 64;

constexpr const char* kSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; connect-src 'self'; "
    "form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

// A refusal as the API answers it: the HTTP status, the field it concerns, the CLI's words.
struct Refusal {
    int status;
    std::string field, message;
    int exit = kExitUsage;
    int question = 0;
};

using Fields = std::map<std::string, std::vector<std::string>>;

const std::set<std::string> kNatalFields = {"date", "time", "sex", "tz", "offset", "zone-code", "lon", "lat",
                                            "name", "first-name", "person", "answer", "choose-offset", "method", "rat",
                                            "system", "longevity", "lang", "format"};
const std::set<std::string> kForecastFields = {"forecast-date", "forecast-time", "forecast-tz", "forecast-offset",
                                               "forecast-choose-offset"};

const std::set<std::string> kOffsetFields = {"offset", "choose-offset", "forecast-offset", "forecast-choose-offset"};

int status_of(int exit) {
    switch (exit) {
        case kExitUsage:
        case kExitOutOfData:
        case kExitChartRange: return 400;
        case kExitQuestion: return 409;
        default: return 500;
    }
}

// The field a CLI message concerns: its first option ("--lon, --lat: ..." concerns lon).
std::string field_of(const std::string& message) {
    if (message.rfind("--", 0) != 0) return "";
    const std::size_t end = message.find_first_of(",: ", 2);
    return message.substr(2, end == std::string::npos ? std::string::npos : end - 2);
}

Refusal refusal_of(const Failure& f, const std::string& prefix = "") {
    std::string field = f.code == kExitQuestion ? "answer" : field_of(f.message);
    if (!field.empty()) field = prefix + field;
    return Refusal{status_of(f.code), field, f.message, f.code, f.question};
}

Fields read_fields(const httplib::Request& req, bool forecast) {
    Fields f;
    if (req.method == "POST" && !req.body.empty()) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            throw Refusal{400, "", "the request body is not a JSON object of the chart's fields"};
        for (const auto& [k, v] : body.items()) {
            if (v.is_string()) {
                f[k].push_back(v.get<std::string>());
            } else if (k == "answer" && v.is_array()) {
                for (const auto& a : v) {
                    if (!a.is_string()) throw Refusal{400, k, "--answer: expected a list of texts N=yes or N=no"};
                    f[k].push_back(a.get<std::string>());
                }
            } else {
                throw Refusal{400, k, "--" + k + ": expected a text value"};
            }
        }
    }
    // An address written by hand reads its + as a space and drops what follows a second =, so
    // "offset=+8:00" arrives as " 8:00" and "answer=1=yes" as "yes". No offset begins with a
    // space: its sign is put back. An answer without its number cannot be mended: say how to
    // write it.
    for (const auto& [k, v] : req.params) {
        std::string value = v;
        if (kOffsetFields.count(k) && !value.empty() && value[0] == ' ') value[0] = '+';
        if (k == "answer" && value.find('=') == std::string::npos)
            throw Refusal{400, k, "--answer: \"" + value + "\" is not accepted; expected N=yes or N=no, the = written %3D in an address (answer=1%3Dyes)"};
        f[k].push_back(value);
    }
    for (const auto& [k, v] : f) {
        if (!kNatalFields.count(k) && !(forecast && kForecastFields.count(k)))
            throw Refusal{400, k, k + ": not a field of this request"};
        if (k != "answer" && v.size() > 1) throw Refusal{400, k, "--" + k + ": give it once"};
    }
    return f;
}

std::string one(const Fields& f, const std::string& k) {
    const auto it = f.find(k);
    return it == f.end() ? "" : it->second.front();
}

struct Request {
    NatalArgs args;
    Birth birth;
    Settings settings;
    std::vector<std::string> notes;
    std::string format = "json";
};

Request natal_request(const Fields& f) {
    Request r;
    NatalArgs& a = r.args;
    a.date = one(f, "date");
    a.time = one(f, "time");
    a.sex = one(f, "sex");
    a.tz = one(f, "tz");
    a.offset = one(f, "offset");
    a.zone_code = one(f, "zone-code");
    a.lon = one(f, "lon");
    a.lat = one(f, "lat");
    a.name = one(f, "name");
    a.first_name = one(f, "first-name");
    a.person = one(f, "person");
    a.choose_offset = one(f, "choose-offset");
    if (const auto it = f.find("answer"); it != f.end()) a.answers = it->second;
    if (const std::string fmt = one(f, "format"); !fmt.empty()) {
        if (fmt != "json" && fmt != "svg" && fmt != "lys") throw refusal_of(refuse("--format", fmt, "json, svg or lys"));
        r.format = fmt;
    }
    try {
        r.settings = parse_settings(SettingArgs{one(f, "method"), one(f, "rat"), one(f, "system"), one(f, "longevity"),
                                                one(f, "lang")});
        r.birth = resolve_birth(a, r.notes);
    } catch (const Failure& e) {
        throw refusal_of(e);
    }
    return r;
}

// The forecast's date and clock as the forecast subcommand resolves them; without a date, the
// machine's clock now; the clock's zone defaults to the birth's zone or offset.
ForecastRequest forecast_request(const Fields& f, std::vector<std::string>& notes) {
    ForecastArgs a;
    a.date = one(f, "forecast-date");
    a.time = one(f, "forecast-time");
    a.tz = one(f, "forecast-tz");
    a.offset = one(f, "forecast-offset");
    a.choose = one(f, "forecast-choose-offset");
    a.today = a.date.empty();
    if (a.today && !a.time.empty()) throw Refusal{400, "forecast-date", "--date: a forecast time needs its date"};
    if (!a.tz.empty() && !a.offset.empty()) throw Refusal{400, "forecast-tz", "--tz, --offset: give only one"};
    if (a.tz.empty() && a.offset.empty()) {
        a.tz = one(f, "tz");
        if (a.tz.empty()) a.offset = one(f, "offset");
    }
    try {
        return resolve_forecast(a, notes);
    } catch (const Failure& e) {
        throw refusal_of(e, "forecast-");
    }
}

// The chart document, its drawing or the chart file; a natal document says where its offset
// came from, as the natal subcommand's does.
void send_chart(httplib::Response& res, const Computed& c, const Request& r) {
    const ForecastOutcome* f = c.forecast ? &*c.forecast : nullptr;
    const ChartDocument d = shown_document(c.record, f, c.notes, [&](ChartDocument& doc) {
        if (!f) note_offset_source(doc, offset_source_of(r.args), r.args.tz);
    });
    if (r.format == "svg") {
        res.set_content(document_svg(d), "image/svg+xml");
    } else if (r.format == "lys") {
        res.set_content(std::string(c.record.begin(), c.record.end()), "application/octet-stream");
        res.set_header("Content-Disposition", "attachment; filename=\"" + std::to_string(r.birth.person) + ".LYS\"");
    } else {
        res.set_content(document_text(d, c.record), "application/json");
    }
}

void send_json(httplib::Response& res, int status, const json& j) {
    res.status = status;
    res.set_content(j.dump(), "application/json");
}

void send_refusal(httplib::Response& res, const Refusal& r) {
    json err{{"field", r.field}, {"message", r.message}, {"exit", r.exit}};
    json body{{"error", err}};
    if (r.question) {
        json q{{"number", r.question}};
        if (const QuestionText* t = question_text(r.question)) {
            q["ask"] = t->ask;
            q["yes"] = t->yes;
            q["no"] = t->no;
        }
        body["question"] = q;
    }
    send_json(res, r.status, body);
}

// Every API answer goes through here: a refusal becomes its JSON body, and nothing escapes.
template <class F>
httplib::Server::Handler api(F&& f) {
    return [f](const httplib::Request& req, httplib::Response& res) {
        try {
            f(req, res);
        } catch (const Refusal& r) {
            send_refusal(res, r);
        } catch (const Failure& e) {
            send_refusal(res, refusal_of(e));
        } catch (const ForecastRefusal& e) {
            send_refusal(res, refusal_of(e.failure, "forecast-"));
        } catch (const std::exception& e) {
            send_refusal(res, Refusal{500, "", std::string("the server failed: ") + e.what(), kExitFolder});
        }
    };
}

void chart(const httplib::Request& req, httplib::Response& res, bool forecast) {
    const Fields f = read_fields(req, forecast);
    Request r = natal_request(f);
    if (forecast) {
        const ForecastRequest fr = forecast_request(f, r.notes);
        Computed c = compute_forecast(r.birth, r.settings, fr);
        c.notes.insert(c.notes.begin(), r.notes.begin(), r.notes.end());
        send_chart(res, c, r);
    } else {
        Computed c = compute_natal(r.birth, r.settings);
        c.notes.insert(c.notes.begin(), r.notes.begin(), r.notes.end());
        send_chart(res, c, r);
    }
}

std::string lower(std::string s) {
    for (char& c : s) c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void places(const httplib::Request& req, httplib::Response& res) {
    for (const auto& [k, v] : req.params)
        if (k != "q") throw Refusal{400, k, k + ": not a field of this request"};
    const std::string q = lower(req.get_param_value("q"));
    if (q.empty() || q.size() > 64) throw Refusal{400, "q", "q: give one to 64 characters of a place or zone name"};
    // Places whose own name starts with the text first, then those that hold it anywhere.
    json first = json::array(), then = json::array();
    for (const Place& p : zone_places()) {
        const std::string zone = lower(p.zone), comment = lower(p.comment);
        const std::string city = zone.substr(zone.rfind('/') + 1);
        const bool starts = city.rfind(q, 0) == 0;
        if (!starts && zone.find(q) == std::string::npos && comment.find(q) == std::string::npos) continue;
        json row{{"zone", p.zone}, {"comment", p.comment}, {"lon", format_angle(p.lng)}, {"lat", format_angle(p.lat)}};
        (starts ? first : then).push_back(row);
    }
    for (auto& r : then) first.push_back(r);
    if (first.size() > 30) first.erase(first.begin() + 30, first.end());
    send_json(res, 200, first);
}

void zones(const httplib::Request& req, httplib::Response& res) {
    if (!req.params.empty()) throw Refusal{400, req.params.begin()->first, req.params.begin()->first + ": not a field of this request"};
    json a = json::array();
    for (const ZoneCodeRow& z : zone_code_rows())
        a.push_back({{"first", z.info->lo}, {"last", z.info->hi}, {"place", z.info->place}, {"status", z.status},
                     {"questions", z.questions}});
    send_json(res, 200, a);
}

// The drawing's own style sheet, which the page's policy keeps from applying inline: its rules,
// each held to the page's chart, as a file of the page. Taken from a drawing, so that it is the
// drawing's whatever it holds.
std::string drawing_style() {
    Birth b;
    b.year = 1990;
    b.month = 9;
    b.day = 5;
    b.hour = 14;
    b.minute = 35;
    b.offset_hours = -8;
    b.lng_degrees = 116;
    b.lng_minutes = 23;
    b.lat_degrees = 39;
    b.lat_minutes = 54;
    const Computed c = compute_natal(b, Settings{});
    const std::string svg = document_svg(shown_document(c.record, nullptr, {}));
    const std::size_t open = svg.find("<style>"), close = svg.find("</style>");
    if (open == std::string::npos || close == std::string::npos) return "";
    const std::string sheet = svg.substr(open + 7, close - open - 7);
    std::string out;
    std::size_t at = 0;
    while (at < sheet.size()) {
        const std::size_t brace = sheet.find('{', at), end = sheet.find('}', brace);
        if (brace == std::string::npos || end == std::string::npos) break;
        std::string selectors = sheet.substr(at, brace - at), scoped;
        std::size_t from = 0;
        while (from <= selectors.size()) {
            std::size_t comma = selectors.find(',', from);
            if (comma == std::string::npos) comma = selectors.size();
            std::string one_selector = selectors.substr(from, comma - from);
            const std::size_t a = one_selector.find_first_not_of(" \n\t"), z = one_selector.find_last_not_of(" \n\t");
            if (a != std::string::npos) scoped += (scoped.empty() ? "" : ",") + ("#chart " + one_selector.substr(a, z - a + 1));
            from = comma + 1;
        }
        out += scoped + sheet.substr(brace, end - brace + 1) + "\n";
        at = end + 1;
    }
    return out;
}

void not_allowed(httplib::Server& svr, const std::string& path, const std::string& allow) {
    const auto refuse_method = [allow](const httplib::Request&, httplib::Response& res) {
        res.set_header("Allow", allow);
        send_json(res, 405, json{{"error", {{"field", ""}, {"message", "method not allowed; use " + allow}, {"exit", kExitUsage}}}});
    };
    if (allow.find("POST") == std::string::npos) svr.Post(path, refuse_method);
    svr.Put(path, refuse_method);
    svr.Delete(path, refuse_method);
    svr.Patch(path, refuse_method);
    svr.Options(path, refuse_method);
}

const char* reason(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 413: return "request larger than the server takes (16 KiB)";
        case 414: return "request address too long";
        default: return "the request failed";
    }
}

}  // namespace

namespace {

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port (the address printed names it)
};

int run(const ServeOptions& a) {
    // Ctrl-C and SIGTERM reach one waiting thread, which stops the server from outside any handler.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    httplib::Server svr;
    svr.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    svr.set_payload_max_length(kBodyLimit);
    svr.set_read_timeout(5, 0);
    svr.set_write_timeout(5, 0);
    svr.set_keep_alive_max_count(1000);
    svr.set_keep_alive_timeout(3);
    // Small answers go out at once rather than waiting for the client's acknowledgement.
    svr.set_tcp_nodelay(true);
    svr.set_default_headers({{"Content-Security-Policy", kSecurityPolicy},
                             {"X-Content-Type-Options", "nosniff"},
                             {"Referrer-Policy", "no-referrer"},
                             {"X-Frame-Options", "DENY"},
                             {"Cache-Control", "no-store"}});

    for (const WebAsset& w : web_assets()) {
        const std::string path(w.url);
        svr.Get(path, [w](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(w.body), std::string(w.content_type));
        });
        not_allowed(svr, path, "GET, HEAD");
    }
    const std::string chart_css = drawing_style();
    svr.Get("/chart.css", [chart_css](const httplib::Request&, httplib::Response& res) {
        res.set_content(chart_css, "text/css; charset=utf-8");
    });
    not_allowed(svr, "/chart.css", "GET, HEAD");
    svr.Get("/api/natal", api([](const httplib::Request& q, httplib::Response& r) { chart(q, r, false); }));
    svr.Post("/api/natal", api([](const httplib::Request& q, httplib::Response& r) { chart(q, r, false); }));
    svr.Get("/api/forecast", api([](const httplib::Request& q, httplib::Response& r) { chart(q, r, true); }));
    svr.Post("/api/forecast", api([](const httplib::Request& q, httplib::Response& r) { chart(q, r, true); }));
    svr.Get("/api/zones", api(zones));
    svr.Get("/api/places", api(places));
    for (const char* p : {"/api/natal", "/api/forecast"}) not_allowed(svr, p, "GET, HEAD, POST");
    for (const char* p : {"/api/zones", "/api/places"}) not_allowed(svr, p, "GET, HEAD");
    svr.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (req.path.rfind("/api/", 0) == 0 || res.status == 413) {
            res.set_content(json{{"error", {{"field", ""}, {"message", reason(res.status)}, {"exit", kExitUsage}}}}.dump(),
                            "application/json");
        } else {
            res.set_content(std::string(reason(res.status)) + "\n", "text/plain");
        }
    });

    // The library's default also shares the port (SO_REUSEPORT): a second server would then
    // start without a word and take some of the first one's requests. Only a closing
    // connection's address may be taken again.
    svr.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    int port = a.port;
    const bool bound = port == 0 ? (port = svr.bind_to_any_port(a.host)) > 0 : svr.bind_to_port(a.host, port);
    if (!bound) {
        std::cerr << "veldachart: serve: cannot listen on " << a.host << " port " << a.port << "\n";
        return kExitFolder;
    }
    const std::string shown = a.host.find(':') != std::string::npos ? "[" + a.host + "]" : a.host;
    std::cout << "veldachart: open http://" << shown << ":" << port << "/ (Ctrl-C stops the server)" << std::endl;

    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stop_signals, &sig);
        svr.stop();
    });
    const bool clean = svr.listen_after_bind();
    // After a failure of the server itself the stopper still waits: wake it.
    if (stopper.joinable()) {
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    std::cout << "veldachart: stopped" << std::endl;
    return clean ? kExitOk : kExitFolder;
}

}  // namespace

Command add_serve(CLI::App& program) {
    auto o = std::make_shared<ServeOptions>();
    auto* c = program.add_subcommand("serve", "a local web page: enter a birth, see the chart, walk its forecasts");
    c->add_option("--port", o->port, "TCP port (default 8080; 0 takes any free port)")->check(CLI::Range(0, 65535));
    c->add_option("--host", o->host, "address to listen on (default 127.0.0.1, this machine only)");
    return {c, [o] { return run(*o); }};
}

}  // namespace veldachart
