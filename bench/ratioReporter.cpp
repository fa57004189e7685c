/*
 * Passes each batch of runs to the console report, then files the median aggregates for median()
 * to look up afterwards.
 */
#include "ratioReporter.h"

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
        // The key is the bare function name, without suffixes such as the repetition count.
        Median& median = medians_[run.run_name.function_name];
        median.time = run.GetAdjustedRealTime();
        for (const auto& [name, counter] : run.counters) median.counters[name] = counter.value;
    }
}

const RatioReporter::Median* RatioReporter::median(const std::string& name) const {
    const auto found = medians_.find(name);
    return found == medians_.end() ? nullptr : &found->second;
}
