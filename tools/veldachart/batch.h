// The pieces of veldachart batch: the input read as a stream of bounded lines, its fields, the
// rows computed on threads and handed on in the input's order, and the result lines written
// straight as JSON.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <csignal>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app.h"
#include "document.h"

namespace veldachart {

// The longest line a row may take, without its line end.
inline constexpr std::size_t kLineLimit = 64 * 1024;

// Lines of a file descriptor (closed with the reader), read in blocks: a line over the limit
// is skipped to its end without being kept, so that memory stays bounded whatever the input.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd), buf_(1 << 16) {}
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    int fd() const { return fd_; }
    enum class Got { kLine, kTooLong, kEnd };
    // The next line without its "\n" or "\r\n"; number() counts the lines read so far. A line
    // over the limit is read to its end, or left where the limit falls.
    Got next(std::string& line, bool to_its_end = true);
    int number() const { return number_; }
    std::uint64_t consumed() const { return consumed_; }  // bytes, line ends included
    // Whether a whole line is read ahead already: the next line needs no waiting on the input.
    bool buffered() const { return std::memchr(buf_.data() + at_, '\n', end_ - at_) != nullptr; }

private:
    bool fill();
    int fd_;
    std::vector<char> buf_;
    std::size_t at_ = 0, end_ = 0;
    int number_ = 0;
    std::uint64_t consumed_ = 0;
    bool eof_ = false;
};

// The fields of one record: separated by `delimiter`, double quotes around a field that holds
// the delimiter or a quote (doubled inside).
std::vector<std::string> split_fields(const std::string& line, char delimiter);
// Whether a quoted field is still open at the line's end (an odd number of quotes: a doubled
// quote inside a field counts twice).
bool quote_left_open(const std::string& line);

// A row's result line: the chart document (its notes also the line's) and the chart file's
// bytes in hexadecimal, or the refusal.
void write_chart_line(std::string& out, int line, const ChartDocument& d, const Record& r);
// The line of a row computed from its options `a`: the document as natal --json gives it, with
// `notes` (those of the options), the computation's and the rule of the Rat.
void write_row_chart(std::string& out, int line, const NatalArgs& a, const Outcome& o, Notes notes);
void write_refusal_line(std::string& out, int line, int exit, const std::string& message);

// Runs `work` on the items `next` gives, on `jobs` threads; hands each result to `emit` in the
// items' order as soon as those before it were handed on, then to `finish` on one of the
// threads. At most `window` items are between `next` and the end of `finish`. Reading, working
// and emitting overlap: `next` runs on the calling thread, `emit` on a thread of its own, one
// call at a time each; `finish` and `work` run side by side (an emitted result first). An
// exception of any of them ends the run and is rethrown.
template <class Item, class Result>
void run_in_order(int jobs, std::size_t window, const std::function<bool(Item&)>& next,
                  const std::function<Result(Item&)>& work, const std::function<void(Result&)>& emit,
                  const std::function<void(Result&)>& finish) {
    if (window == 0) window = 1;
    std::mutex m;
    std::condition_variable has_work, has_room, has_result;
    std::deque<std::pair<std::size_t, Item>> todo;
    std::map<std::size_t, Result> done;
    std::deque<Result> finishing;
    std::size_t read = 0, emitted = 0, finished = 0;
    bool end = false;
    std::exception_ptr failure;
    auto fail = [&](std::unique_lock<std::mutex>& lock) {
        if (!lock.owns_lock()) lock.lock();
        if (!failure) failure = std::current_exception();
        has_work.notify_all();
        has_room.notify_all();
        has_result.notify_all();
    };
    const auto all_emitted = [&] { return end && emitted == read; };

    auto worker = [&] {
        std::unique_lock lock(m);
        try {
            for (;;) {
                has_work.wait(lock, [&] {
                    return failure || !finishing.empty() || !todo.empty() || (all_emitted() && finishing.empty());
                });
                if (failure) return;
                if (!finishing.empty()) {
                    Result r = std::move(finishing.front());
                    finishing.pop_front();
                    lock.unlock();
                    finish(r);
                    lock.lock();
                    ++finished;
                    has_room.notify_one();
                    if (all_emitted() && finishing.empty()) has_work.notify_all();
                    continue;
                }
                if (todo.empty()) return;  // everything emitted and finished
                std::pair<std::size_t, Item> job = std::move(todo.front());
                todo.pop_front();
                lock.unlock();
                Result r = work(job.second);
                lock.lock();
                const bool turn = job.first == emitted;
                done.emplace(job.first, std::move(r));
                if (turn) has_result.notify_one();
            }
        } catch (...) {
            fail(lock);
        }
    };
    auto writer = [&] {
        std::unique_lock lock(m);
        try {
            for (;;) {
                has_result.wait(lock, [&] { return failure || done.count(emitted) || all_emitted(); });
                if (failure) return;
                if (!done.count(emitted)) break;
                const auto it = done.find(emitted);
                Result ready = std::move(it->second);
                done.erase(it);
                lock.unlock();
                emit(ready);
                lock.lock();
                finishing.push_back(std::move(ready));
                ++emitted;
                has_work.notify_one();
            }
        } catch (...) {
            fail(lock);
        }
        has_work.notify_all();  // the workers end once the last results are finished
    };

    // The threads leave the interruptions to the calling thread, whose reading they end.
    sigset_t interruptions, before;
    sigemptyset(&interruptions);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interruptions, sig);
    pthread_sigmask(SIG_BLOCK, &interruptions, &before);
    std::vector<std::thread> threads;
    for (int i = 0; i < jobs; ++i) threads.emplace_back(worker);
    threads.emplace_back(writer);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    try {
        for (;;) {
            {
                std::unique_lock lock(m);
                has_room.wait(lock, [&] { return read - finished < window || failure; });
                if (failure) break;
            }
            Item item;
            if (!next(item)) break;
            std::lock_guard lock(m);
            todo.emplace_back(read++, std::move(item));
            has_work.notify_one();
        }
    } catch (...) {
        std::unique_lock lock(m);
        fail(lock);
    }
    {
        std::lock_guard lock(m);
        end = true;
    }
    has_work.notify_all();
    has_result.notify_all();
    for (auto& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace veldachart
