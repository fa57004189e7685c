/*
 * Stores the smallest repetition time as an extra aggregate, then picks that aggregate out of the
 * reported runs by its name, so figure() has an answer only once the benchmark has been reported.
 */
#include "ratioReporter.h"

#include <algorithm>

namespace {
const char* const fastestName = "fastest";
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != fastestName) continue;
        // function_name leaves out suffixes such as /real_time, so the key is the name given at
        // registration.
        Figure& figure = figures_[run.run_name.function_name];
        figure.time = run.GetAdjustedRealTime();
        for (const auto& [name, counter] : run.counters) figure.counters[name] = counter.value;
    }
}

const RatioReporter::Figure* RatioReporter::figure(const std::string& name) const {
    const auto found = figures_.find(name);
    return found == figures_.end() ? nullptr : &found->second;
}

void addFastestRepetition(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics(fastestName, [](const std::vector<double>& values) {
        return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
    });
}
