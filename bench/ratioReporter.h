#pragma once
#include <map>
#include <string>

#include <benchmark/benchmark.h>

// The console report as usual, while keeping every benchmark's median (its real
// time in the benchmark's unit, and its counters) for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Median {
        double time = 0;
        std::map<std::string, double> counters;
    };

    explicit RatioReporter(bool colour) : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // Null when the benchmark did not run (filtered out, or it failed).
    const Median* median(const std::string& name) const;

private:
    std::map<std::string, Median> medians_;
};
