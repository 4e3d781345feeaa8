// The charts through the library's entry points, one call at a time (the library keeps
// process-wide state and works in the current folder), in a private temporary folder that goes
// again before the call returns.
#include "chart_service.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace veldachart {

namespace fs = std::filesystem;

namespace {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "veldachart-serve-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw Failure{kExitFolder, "cannot create a temporary folder"};
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

}  // namespace

std::mutex& compute_mutex() {
    static std::mutex m;
    return m;
}

Computed compute_natal(const Birth& b, const Settings& s) {
    std::lock_guard<std::mutex> lock(compute_mutex());
    TempFolder dir;
    Outcome o = run_natal(b, s, dir.str(), false);
    return Computed{o.record, std::nullopt, std::move(o.notes)};
}

Computed compute_forecast(const Birth& b, const Settings& s, const ForecastRequest& f0) {
    std::lock_guard<std::mutex> lock(compute_mutex());
    TempFolder dir;
    Outcome natal = run_natal(b, s, dir.str(), false);
    ForecastRequest f = f0;
    f.person = b.person;
    ForecastOutcome o;
    try {
        o = run_forecast(f, dir.str());
    } catch (const Failure& e) {
        throw ForecastRefusal{e};
    }
    Computed out{o.record, std::nullopt, std::move(natal.notes)};
    out.notes.insert(out.notes.end(), o.notes.begin(), o.notes.end());
    out.forecast = std::move(o);
    return out;
}

const std::vector<ZoneCodeRow>& zone_code_rows() {
    static std::once_flag once;
    static std::vector<ZoneCodeRow> rows;
    std::call_once(once, [] {
        std::lock_guard<std::mutex> lock(compute_mutex());
        for (const ZoneCodeInfo& z : zone_codes()) rows.push_back({&z, zone_code_status(z.lo)});
    });
    return rows;
}

}  // namespace veldachart
