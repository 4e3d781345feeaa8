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

#include <nlohmann/json.hpp>

#include "chart_service.h"
#include "commands.h"
#include "document.h"
#include "http_server.h"
#include "serve_request.h"
#include "web_assets.h"

namespace veldachart {

namespace {

using json = nlohmann::ordered_json;

// A birth with every option is far below this; a request above it is refused unread.
constexpr std::size_t kBodyLimit = 16 * 1024;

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

// The one field an answer names: the first the failure names ("lon, lat" concerns lon), in the
// address's spelling ("zone-code"); a question concerns the answers.
std::string answer_field(const Failure& f, bool forecast) {
    if (f.code == kExitQuestion) return "answer";
    const std::string first = f.field.substr(0, f.field.find_first_of(", "));
    if (first.empty()) return "";
    std::string option = "--" + first;
    std::replace(option.begin(), option.end(), '_', '-');
    if (forecast) option = velda::chart::forecast_words(option);
    return option.substr(2);
}

// A forecast's refusal names the request's forecast fields, in its field and in its words.
Refusal refusal_of(const Failure& f, bool forecast = false) {
    const std::string message = forecast ? velda::chart::forecast_words(f.message) : f.message;
    return Refusal{status_of(f.code), answer_field(f, forecast), message, f.code, f.question};
}

// A field name as a message may show it: bytes that are not printable UTF-8 written %XX.
std::string shown_name(const std::string& k) {
    if (printable_utf8(k)) return k;
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : k) {
        if (c >= 0x20 && c < 0x7F && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Every name and value, from the address or the body, is printable UTF-8 before anything reads
// it: a NUL or a stray byte would otherwise be echoed into the document and its drawing.
void check_field(const std::string& k, const std::string& v) {
    if (!printable_utf8(k)) throw Refusal{400, shown_name(k), shown_name(k) + ": not a field of this request (a field name is printable UTF-8 text)"};
    if (!printable_utf8(v))
        throw Refusal{400, k, "--" + k + ": the value holds a control character or a byte that is not UTF-8 text"};
}

void add_field(Fields& f, const std::string& k, std::string v) {
    check_field(k, v);
    f[k].push_back(std::move(v));
}

void read_body(Fields& f, const std::string& text) {
    // A name given twice would otherwise be the last one silently, where the address refuses it.
    std::set<std::string> names;
    std::string twice;
    const json body = json::parse(text, [&](int depth, json::parse_event_t event, const json& parsed) {
        if (event == json::parse_event_t::key && depth == 1 && !names.insert(parsed.get<std::string>()).second && twice.empty())
            twice = parsed.get<std::string>();
        return true;
    }, false);
    if (body.is_discarded() || !body.is_object())
        throw Refusal{400, "", "the request body is not a JSON object of the chart's fields"};
    if (!twice.empty()) {
        check_field(twice, "");
        throw Refusal{400, twice, "--" + twice + ": give it once"};
    }
    for (const auto& [k, v] : body.items()) {
        if (v.is_string()) {
            add_field(f, k, v.get<std::string>());
        } else if (k == "answer" && v.is_array()) {
            for (const auto& a : v) {
                if (!a.is_string()) throw Refusal{400, k, "--answer: expected a list of texts N=yes or N=no"};
                add_field(f, k, a.get<std::string>());
            }
        } else {
            check_field(k, "");
            throw Refusal{400, k, "--" + k + ": expected a text value"};
        }
    }
}

Fields read_fields(const HttpRequest& req, const Query& query, bool forecast) {
    Fields f;
    if (req.method == "POST" && !req.body.empty()) read_body(f, req.body);
    // An address written by hand reads its + as a space and its answer's = as the end of the
    // value, so "offset=+8:00" arrives as " 8:00" and "answer=1=yes" with a second =. No offset
    // begins with a space: its sign is put back. An answer must say how to write it.
    for (const QueryField& q : query) {
        std::string value = q.value;
        if (kOffsetFields.count(q.name) && !value.empty() && value[0] == ' ') value[0] = '+';
        if (q.name == "answer" && (q.raw_equals || value.find('=') == std::string::npos)) {
            check_field(q.name, value);
            throw Refusal{400, q.name, "--answer: \"" + value + "\" is not accepted; expected N=yes or N=no, the = written %3D in an address (answer=1%3Dyes)"};
        }
        add_field(f, q.name, std::move(value));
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
    Notes notes;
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
        if (fmt != "json" && fmt != "svg" && fmt != "lys" && fmt != "page")
            throw refusal_of(refuse("--format", fmt, "json, svg or lys (page: the document and its drawing in one)"));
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
ForecastRequest forecast_request(const Fields& f, Notes& notes) {
    ForecastArgs a;
    a.date = one(f, "forecast-date");
    a.time = one(f, "forecast-time");
    a.tz = one(f, "forecast-tz");
    a.offset = one(f, "forecast-offset");
    a.choose = one(f, "forecast-choose-offset");
    a.today = a.date.empty();
    if (a.today && !a.time.empty()) throw Refusal{400, "forecast-date", "--forecast-date: a forecast time needs its date"};
    if (!a.tz.empty() && !a.offset.empty()) throw Refusal{400, "forecast-tz", "--forecast-tz, --forecast-offset: give only one"};
    if (a.tz.empty() && a.offset.empty()) {
        a.tz = one(f, "tz");
        if (a.tz.empty()) a.offset = one(f, "offset");
    }
    try {
        return resolve_forecast(a, notes);
    } catch (const Failure& e) {
        throw refusal_of(e, true);
    }
}

void set_security(HttpAnswer& a, const char* policy = kSecurityPolicy) {
    a.headers.insert(a.headers.begin(), {{"Content-Security-Policy", policy},
                                         {"X-Content-Type-Options", "nosniff"},
                                         {"Referrer-Policy", "no-referrer"},
                                         {"X-Frame-Options", "DENY"},
                                         {"Cache-Control", "no-store"}});
}

// A drawing opened by itself needs its own style element, and runs no script.
constexpr const char* kDrawingPolicy = "default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'none'";

std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

HttpAnswer json_answer(int status, const json& j) { return HttpAnswer{status, "application/json", dump(j), {}}; }

// The chart document, its drawing, both at once for the page, or the chart file; a natal
// document says where its offset came from, as the natal subcommand's does.
HttpAnswer chart_answer(const Computed& c, const Request& r) {
    const ForecastOutcome* f = c.forecast ? &*c.forecast : nullptr;
    const ChartDocument d = shown_document(c.record, f, c.notes, [&](ChartDocument& doc) {
        if (!f) note_offset_source(doc, offset_source_of(r.args), r.args.tz);
    });
    HttpAnswer a;
    if (r.format == "svg") {
        a = HttpAnswer{200, "image/svg+xml", document_svg(d), {}};
        set_security(a, kDrawingPolicy);
    } else if (r.format == "lys") {
        a = HttpAnswer{200, "application/octet-stream", std::string(c.record.begin(), c.record.end()), {}};
        a.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + std::to_string(r.birth.person) + ".LYS\"");
    } else if (r.format == "page") {
        // One answer per chart shown: the document and the drawing, whose style is /chart.css.
        a = HttpAnswer{200, "application/json",
                       "{\"document\":" + document_text(d, c.record) + ",\"svg\":" + dump(document_svg(d, false, false)) + "}", {}};
    } else {
        a = HttpAnswer{200, "application/json", document_text(d, c.record), {}};
    }
    return a;
}

HttpAnswer refusal_answer(const Refusal& r) {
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
    return json_answer(r.status, body);
}

HttpAnswer chart(const HttpRequest& req, const Query& query, bool forecast) {
    const Fields f = read_fields(req, query, forecast);
    Request r = natal_request(f);
    Computed c;
    if (forecast) {
        const ForecastRequest fr = forecast_request(f, r.notes);
        c = compute_forecast(r.birth, r.settings, fr);
    } else {
        c = compute_natal(r.birth, r.settings);
    }
    c.notes.insert(c.notes.begin(), r.notes.begin(), r.notes.end());
    return chart_answer(c, r);
}

std::string lower(std::string s) {
    for (char& c : s) c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void only_fields(const Query& query, const std::set<std::string>& names) {
    for (const QueryField& q : query) {
        check_field(q.name, q.value);
        if (!names.count(q.name)) throw Refusal{400, q.name, q.name + ": not a field of this request"};
    }
}

HttpAnswer places(const Query& query) {
    only_fields(query, {"q"});
    std::string raw;
    for (const QueryField& f : query) raw = f.value;
    const std::string q = lower(raw);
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
    return json_answer(200, first);
}

HttpAnswer zones(const Query& query) {
    only_fields(query, {});
    json a = json::array();
    for (const ZoneCodeRow& z : zone_code_rows())
        a.push_back({{"first", z.info->lo}, {"last", z.info->hi}, {"place", z.info->place}, {"status", z.status},
                     {"questions", z.questions}});
    return json_answer(200, a);
}

// The drawing's rules, each held to the page's chart.
std::string chart_css() {
    const std::string_view sheet = drawing_style_rules();
    std::string out;
    std::size_t at = 0;
    while (at < sheet.size()) {
        const std::size_t brace = sheet.find('{', at), end = sheet.find('}', brace);
        if (brace == std::string::npos || end == std::string::npos) break;
        const std::string selectors(sheet.substr(at, brace - at));
        std::string scoped;
        std::size_t from = 0;
        while (from <= selectors.size()) {
            std::size_t comma = selectors.find(',', from);
            if (comma == std::string::npos) comma = selectors.size();
            const std::string one_selector = selectors.substr(from, comma - from);
            const std::size_t a = one_selector.find_first_not_of(" \n\t"), z = one_selector.find_last_not_of(" \n\t");
            if (a != std::string::npos) scoped += (scoped.empty() ? "" : ",") + ("#chart " + one_selector.substr(a, z - a + 1));
            from = comma + 1;
        }
        out += scoped + std::string(sheet.substr(brace, end - brace + 1)) + "\n";
        at = end + 1;
    }
    return out;
}

const char* reason(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 413: return "request larger than the server takes (16 KiB)";
        case 414: return "request address too long";
        case 431: return "request headers too many or too large";
        default: return "the request failed";
    }
}

HttpAnswer plain_refusal(int status, bool api) {
    if (api) return json_answer(status, json{{"error", {{"field", ""}, {"message", reason(status)}, {"exit", kExitUsage}}}});
    return HttpAnswer{status, "text/plain", std::string(reason(status)) + "\n", {}};
}

const WebAsset* asset(const std::string& path) {
    static const std::string css = chart_css();
    static const WebAsset chart_sheet{"/chart.css", "text/css; charset=utf-8", css};
    if (path == "/chart.css") return &chart_sheet;
    const std::string& p = path == "/favicon.ico" ? std::string("/favicon.svg") : path;
    for (const WebAsset& w : web_assets())
        if (w.url == p) return &w;
    return nullptr;
}

// The methods of a path; empty: no such path.
std::string allowed(const std::string& path) {
    if (path == "/api/natal" || path == "/api/forecast") return "GET, HEAD, POST";
    if (path == "/api/zones" || path == "/api/places" || asset(path)) return "GET, HEAD";
    return "";
}

bool allows(const std::string& allow, const std::string& method) {
    return method == "GET" || method == "HEAD" || (method == "POST" && allow.find("POST") != std::string::npos);
}

HttpAnswer route(const HttpRequest& req, const Target& t) {
    const std::string allow = allowed(t.path);
    const bool api = t.path.rfind("/api/", 0) == 0;
    if (allow.empty()) return plain_refusal(404, api);
    if (!allows(allow, req.method)) {
        HttpAnswer a = json_answer(405, json{{"error", {{"field", ""}, {"message", "method not allowed; use " + allow}, {"exit", kExitUsage}}}});
        a.headers.emplace_back("Allow", allow);
        return a;
    }
    try {
        if (t.path == "/api/natal") return chart(req, t.query, false);
        if (t.path == "/api/forecast") return chart(req, t.query, true);
        if (t.path == "/api/zones") return zones(t.query);
        if (t.path == "/api/places") return places(t.query);
    } catch (const Refusal& r) {
        return refusal_answer(r);
    } catch (const Failure& e) {
        return refusal_answer(refusal_of(e));
    } catch (const ForecastRefusal& e) {
        return refusal_answer(refusal_of(e.failure, true));
    }
    const WebAsset* w = asset(t.path);
    return HttpAnswer{200, std::string(w->content_type), std::string(w->body), {}};
}

}  // namespace

HttpAnswer serve_answer(const HttpRequest& req) {
    HttpAnswer a;
    try {
        a = route(req, parse_target(req.target));
    } catch (...) {
        // Whatever failed inside is the server's own business: no internal text goes out, and
        // nothing is thrown into the HTTP layer's C code.
        a = json_answer(500, json{{"error", {{"field", ""}, {"message", "the server could not answer this request"}, {"exit", kExitFolder}}}});
    }
    bool has_policy = false;
    for (const auto& h : a.headers) has_policy = has_policy || h.first == "Content-Security-Policy";
    if (!has_policy) set_security(a);
    return a;
}

bool serve_refused_at_once(const std::string& method, const std::string& target) {
    const std::string allow = allowed(parse_target(target).path);
    return allow.empty() || !allows(allow, method);
}

HttpAnswer serve_refusal(int status) {
    HttpAnswer a = plain_refusal(status, true);
    set_security(a);
    return a;
}

namespace {

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port (the address printed names it)
};

bool loopback(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

int run(const ServeOptions& a) {
    if (a.host.empty()) {
        std::cerr << "veldachart: serve: --host: give an address to listen on (127.0.0.1: this machine only)\n";
        return kExitUsage;
    }
    // Ctrl-C and SIGTERM wait for this thread; the server's threads, started after, never see them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    HttpLimits limits;
    limits.body = kBodyLimit;
    limits.threads = std::clamp(std::thread::hardware_concurrency(), 2u, 16u);
    HttpServer server(limits, HttpRoutes{serve_answer, serve_refused_at_once, serve_refusal});
    std::string why;
    if (!server.listen(a.host, a.port, why)) {
        std::cerr << "veldachart: serve: cannot listen on " << a.host << " port " << a.port << ": " << why << "\n";
        return kExitFolder;
    }
    if (!loopback(server.address()))
        std::cerr << "veldachart: serve: warning: listening on " << server.address() << " (--host " << a.host
                  << "), which other machines can reach; the server is made for this machine alone\n";
    if (!server.start(why)) {
        std::cerr << "veldachart: serve: " << why << "\n";
        return kExitFolder;
    }
    const std::string shown = a.host.find(':') != std::string::npos ? "[" + a.host + "]" : a.host;
    std::cout << "veldachart: open http://" << shown << ":" << server.port() << "/ (Ctrl-C stops the server)" << std::endl;
    int sig = 0;
    sigwait(&stop_signals, &sig);
    server.stop();
    std::cout << "veldachart: stopped" << std::endl;
    return kExitOk;
}

}  // namespace

Command add_serve(CLI::App& program) {
    auto o = std::make_shared<ServeOptions>();
    auto* c = program.add_subcommand("serve", "a local web page: enter a birth, see the chart, walk its forecasts");
    c->add_option("--port", o->port, "TCP port (default 8080; 0 takes any free port)")->check(whole_number(0, 65535, "a TCP port from 0 to 65535"))->type_name("N");
    c->add_option("--host", o->host, "address to listen on (default 127.0.0.1, this machine only)");
    return {c, [o] { return run(*o); }};
}

}  // namespace veldachart
