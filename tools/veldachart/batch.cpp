// Batch charts: one chart per CSV row, computed by worker processes that each work in a folder
// of their own (the library keeps process-wide state and serves one call at a time).
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app.h"
#include "chart_json.h"

namespace veldachart {

namespace fs = std::filesystem;

namespace {

// One CSV record: commas, and double quotes around a field that holds them.
std::vector<std::string> split_csv(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                out.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

struct Row {
    int line;
    std::string text;
};

std::string chart_line(const std::vector<std::string>& header, const Row& row, const Settings& s) {
    nlohmann::ordered_json j;
    j["line"] = row.line;
    try {
        const auto cells = split_csv(row.text);
        if (cells.size() != header.size())
            throw Failure{kExitUsage, "the row has " + std::to_string(cells.size()) + " fields, the header " +
                                          std::to_string(header.size())};
        NatalArgs a;
        for (std::size_t i = 0; i < header.size(); ++i) {
            const std::string& h = header[i];
            const std::string& v = cells[i];
            if (h == "date") a.date = v;
            else if (h == "time") a.time = v;
            else if (h == "sex") a.sex = v;
            else if (h == "tz") a.tz = v;
            else if (h == "offset") a.offset = v;
            else if (h == "zone-code") a.zone_code = v;
            else if (h == "lon") a.lon = v;
            else if (h == "lat") a.lat = v;
            else if (h == "name") a.name = v;
            else if (h == "first-name") a.first_name = v;
            else if (h == "person") a.person = v;
            else if (h == "choose-offset") a.choose_offset = v;
            else if (h == "answer") {
                if (!v.empty()) a.answers.push_back(v);
            }
        }
        std::vector<std::string> notes;
        Birth b = resolve_birth(a, notes);
        if (a.person.empty()) b.person = row.line;
        const Outcome o = run_natal(b, s, ".", false, true);
        j["ok"] = true;
        notes.push_back(rat_rule_note(o.record));
        j["notes"] = notes;
        j["chart"] = batch_chart_json(o.record);
    } catch (const Failure& f) {
        j["ok"] = false;
        j["exit"] = f.code;
        j["error"] = f.message;
    }
    return j.dump();
}

// A worker: its own folder, its share of the rows, one result line per row on `out`.
[[noreturn]] void work(const std::vector<std::string>& header, const std::vector<Row>& rows, int index, int jobs,
                       const Settings& s, int out) {
    // The worker's folder holds nothing that outlives the batch: memory-backed where there is one.
    std::error_code shm;
    const fs::path base = fs::is_directory("/dev/shm", shm) && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                            : fs::temp_directory_path();
    std::string pattern = (base / "veldachart-batch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) _exit(kExitFolder);
    std::error_code ec;
    fs::current_path(pattern, ec);
    FILE* pipe = fdopen(out, "w");
    for (std::size_t i = static_cast<std::size_t>(index); i < rows.size(); i += static_cast<std::size_t>(jobs)) {
        const std::string line = chart_line(header, rows[i], s);
        std::fprintf(pipe, "%zu\t%s\n", i, line.c_str());
    }
    std::fclose(pipe);
    fs::current_path("/", ec);
    fs::remove_all(pattern, ec);
    _exit(0);
}

}  // namespace

int run_batch(const std::string& csv, const std::string& out_path, int jobs, const Settings& s) {
    // "-": standard input and output.
    std::ifstream file;
    if (csv != "-") file.open(csv);
    std::istream& in = csv == "-" ? std::cin : file;
    if (!in) throw Failure{kExitUsage, "batch: cannot read " + csv};
    std::string line;
    if (!std::getline(in, line)) throw Failure{kExitUsage, "batch: " + csv + " is empty (a header row is needed)"};
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto header = split_csv(line);
    static const char* kKnown[] = {"date", "time", "sex", "tz", "offset", "zone-code", "lon", "lat",
                                   "name", "first-name", "person", "answer", "choose-offset"};
    for (const auto& h : header) {
        bool known = false;
        for (const char* k : kKnown) known |= h == k;
        if (!known) throw Failure{kExitUsage, "batch: unknown column \"" + h + "\" in the header of " + csv};
    }
    std::vector<Row> rows;
    for (int n = 2; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) rows.push_back({n, line});
    }
    const bool to_stdout = out_path == "-";
    const fs::path out_abs = fs::absolute(to_stdout ? "." : out_path);
    if (!to_stdout) {
        std::error_code ec;
        if (!fs::is_directory(out_abs.parent_path(), ec) || access(out_abs.parent_path().c_str(), W_OK) != 0)
            throw Failure{kExitFolder, "--out: cannot write " + out_path};
    }
    jobs = std::max(1, std::min<int>(jobs, static_cast<int>(std::max<std::size_t>(rows.size(), 1))));

    std::vector<pid_t> pids;
    std::vector<int> fds;
    std::cout.flush();
    for (int w = 0; w < jobs; ++w) {
        int p[2];
        if (pipe(p) != 0) throw Failure{kExitFolder, "batch: cannot start the workers"};
        const pid_t pid = fork();
        if (pid < 0) throw Failure{kExitFolder, "batch: cannot start the workers"};
        if (pid == 0) {
            close(p[0]);
            for (int fd : fds) close(fd);
            work(header, rows, w, jobs, s, p[1]);
        }
        close(p[1]);
        pids.push_back(pid);
        fds.push_back(p[0]);
    }

    std::vector<std::string> results(rows.size());
    std::vector<std::string> pending(static_cast<std::size_t>(jobs));
    std::size_t done = 0;
    const bool bar = isatty(STDERR_FILENO) != 0;
    std::vector<pollfd> polls;
    for (int fd : fds) polls.push_back({fd, POLLIN, 0});
    int open_fds = jobs;
    char buf[1 << 16];
    while (open_fds > 0) {
        if (poll(polls.data(), polls.size(), -1) < 0) continue;
        for (std::size_t w = 0; w < polls.size(); ++w) {
            if (polls[w].fd < 0 || !(polls[w].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(polls[w].fd, buf, sizeof buf);
            if (n <= 0) {
                close(polls[w].fd);
                polls[w].fd = -1;
                --open_fds;
                continue;
            }
            pending[w].append(buf, static_cast<std::size_t>(n));
            std::size_t nl;
            while ((nl = pending[w].find('\n')) != std::string::npos) {
                const std::string rec = pending[w].substr(0, nl);
                pending[w].erase(0, nl + 1);
                const std::size_t tab = rec.find('\t');
                const std::size_t i = std::stoul(rec.substr(0, tab));
                if (i < results.size()) results[i] = rec.substr(tab + 1);
                ++done;
            }
            if (bar) {
                const int width = 40;
                const int filled = rows.empty() ? width : static_cast<int>(done * width / rows.size());
                std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
                          << std::string(static_cast<std::size_t>(width - filled), ' ') << "] " << done << "/" << rows.size()
                          << std::flush;
            }
        }
    }
    if (bar) std::cerr << "\n";
    bool workers_ok = true;
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        workers_ok &= WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!workers_ok) throw Failure{kExitFolder, "batch: a worker failed"};

    const fs::path tmp = out_abs.string() + ".veldachart-tmp";
    int refused = 0;
    {
        std::ofstream file_out;
        if (!to_stdout) file_out.open(tmp, std::ios::binary | std::ios::trunc);
        std::ostream& o = to_stdout ? std::cout : file_out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (results[i].empty()) throw Failure{kExitFolder, "batch: no result for line " + std::to_string(rows[i].line)};
            o << results[i] << "\n";
            if (results[i].find("\"ok\":false") != std::string::npos) {
                ++refused;
                const auto j = nlohmann::json::parse(results[i]);
                std::cerr << "veldachart: " << csv << ":" << rows[i].line << ": " << j["error"].get<std::string>() << "\n";
            }
        }
        if (!o) throw Failure{kExitFolder, "--out: cannot write " + out_path};
    }
    std::error_code ec;
    if (!to_stdout) fs::rename(tmp, out_abs, ec);
    if (ec) throw Failure{kExitFolder, "--out: cannot write " + out_path};
    std::cerr << rows.size() - static_cast<std::size_t>(refused) << " chart(s) written to " << out_path;
    if (refused) std::cerr << ", " << refused << " row(s) refused";
    std::cerr << "\n";
    return refused ? kExitBatchRows : kExitOk;
}

}  // namespace veldachart
