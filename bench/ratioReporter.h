#pragma once
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// The console report as usual, while keeping for the ratios printed at the end every
// benchmark's fastest repetition (its real time in the benchmark's unit) and its
// counters, which are the same in every repetition. Noise on a shared machine only
// ever adds time, so the fastest repetition is what holds still from run to run: a
// heavy load is one load a repetition, and a busy spell can slow most of them.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Figure {
        double time = 0;  // the fastest repetition
        std::map<std::string, double> counters;
    };

    explicit RatioReporter(bool colour) : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // Null when the benchmark did not run (filtered out, or it failed).
    const Figure* figure(const std::string& name) const;

private:
    std::map<std::string, Figure> figures_;
};

// Adds the aggregate the reporter takes its times from; every benchmark registers it.
void addFastestRepetition(benchmark::internal::Benchmark* b);
