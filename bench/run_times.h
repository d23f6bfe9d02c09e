#pragma once

#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

// What the benchmarks that print their goal's figures after the console's table share: each
// run shown on the console as usual and its real time, in seconds, handed on; with repetitions
// the median stands for them all.

using BenchmarkRun = benchmark::BenchmarkReporter::Run;
using RunTimeRecorder = std::function<void(const BenchmarkRun& run, double seconds)>;

class RunTimeReporter : public benchmark::ConsoleReporter {
  public:
    explicit RunTimeReporter(RunTimeRecorder record) : record_(std::move(record)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            record_(run,
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
        }
    }

  private:
    RunTimeRecorder record_;
};

// The benchmarks that the command line names, each run's time handed to `record`, then
// `summary` to print the figures from them.
inline int runBenchmarksWithTimes(int argc, char** argv, RunTimeRecorder record,
                                  const std::function<void()>& summary) {
    benchmark::Initialize(&argc, argv);
    RunTimeReporter reporter(std::move(record));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary();
    benchmark::Shutdown();
    return 0;
}
