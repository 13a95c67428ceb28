#pragma once
// Rounds of cases timed in turn: each round runs every case once, in an order that moves
// on by one each round, so that a slow spell of a shared machine falls on every case
// alike. A goal is a case against its floor: the median of the rounds' ratios, with their
// spread, beside the medians of the two cases.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace bench {

// The process's processor time so far, in seconds (user and system).
inline double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Case {
    std::string name;
    std::function<void()> prepare; // untimed, before each run (may be empty)
    std::function<double()> run;   // the seconds of one run
};

class Rounds {
public:
    void add(std::string name, std::function<double()> run, std::function<void()> prepare = {})
    {
        cases_.push_back({std::move(name), std::move(prepare), std::move(run)});
    }
    // Runs rounds rounds; each case's seconds are kept by round.
    void run(int rounds)
    {
        for (int r = 0; r < rounds; ++r) {
            for (size_t k = 0; k < cases_.size(); ++k) {
                Case& c = cases_[(k + r) % cases_.size()];
                if (c.prepare) c.prepare();
                const double cpu = CpuSeconds();
                const double s = c.run();
                cpu_[c.name].push_back(CpuSeconds() - cpu);
                secs_[c.name].push_back(s);
                std::fprintf(stderr, "round %d  %-24s %10.3f ms\n", r + 1, c.name.c_str(), s * 1e3);
            }
        }
    }
    // One run's times, for a bench that interleaves its cases more finely itself (the cases
    // of one round taking turns a loan at a time, their times added up).
    void record(const std::string& name, double seconds, double cpuSeconds)
    {
        secs_[name].push_back(seconds);
        cpu_[name].push_back(cpuSeconds);
    }
    const std::vector<double>& seconds(const std::string& name) { return secs_[name]; }
    double median(const std::string& name) { return Median(secs_[name]); }
    // Each round's ratio of case a to case b (of their processor times with cpu).
    std::vector<double> ratios(const std::string& a, const std::string& b, bool cpu = false)
    {
        std::vector<double> out;
        auto& from = cpu ? cpu_ : secs_;
        const auto &x = from[a], &y = from[b];
        for (size_t i = 0; i < std::min(x.size(), y.size()); ++i)
            if (y[i] > 0) out.push_back(x[i] / y[i]);
        return out;
    }
    // "name  median ms (min-max), processor ms": milliseconds a run, or a unit of perRun of them.
    void printCase(const std::string& name, double perRun = 1)
    {
        const auto& v = secs_[name];
        if (v.empty()) return;
        const double scale = 1e3 / perRun;
        std::printf("  %-26s %10.3f ms  (%.3f-%.3f, %zu rounds; processor %.3f ms)\n", name.c_str(), Median(v) * scale,
                    *std::min_element(v.begin(), v.end()) * scale, *std::max_element(v.begin(), v.end()) * scale, v.size(),
                    Median(cpu_[name]) * scale);
    }
    // The goal line of case a against its floor b: the median of the rounds' ratios and
    // their spread, the goal, and the same ratio of processor times.
    void printGoal(const std::string& label, const std::string& a, const std::string& b, const char* goal,
                   double perRun = 1)
    {
        const std::vector<double> q = ratios(a, b);
        if (q.empty()) return;
        std::printf("  %s: %.3f / %.3f ms = %.2fx (rounds %.2f-%.2fx; goal %s; processor time %.2fx)\n", label.c_str(),
                    median(a) * 1e3 / perRun, median(b) * 1e3 / perRun, Median(q), *std::min_element(q.begin(), q.end()),
                    *std::max_element(q.begin(), q.end()), goal, Median(ratios(a, b, true)));
    }

private:
    std::vector<Case> cases_;
    std::map<std::string, std::vector<double>> secs_, cpu_;
};

inline double SecondsOf(const std::function<void()>& work)
{
    const auto t = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Times of steps added up by case, for one round of finely interleaved cases.
class Tally {
public:
    template <class Work> void time(const std::string& name, Work&& work)
    {
        const double cpu = CpuSeconds();
        const auto t = std::chrono::steady_clock::now();
        work();
        secs_[name] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        cpu_[name] += CpuSeconds() - cpu;
    }
    // The round's sums into rounds, and a fresh start.
    void recordInto(Rounds& rounds)
    {
        for (const auto& [name, s] : secs_) {
            rounds.record(name, s, cpu_[name]);
            std::fprintf(stderr, "round %zu  %-24s %10.3f ms\n", rounds.seconds(name).size(), name.c_str(), s * 1e3);
        }
        secs_.clear();
        cpu_.clear();
    }

private:
    std::map<std::string, double> secs_, cpu_;
};

} // namespace bench
