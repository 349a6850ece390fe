// Reading and writing a large script, measured side by side in one run so that the ratios
// to their floors hold on any machine: loading the lines alone is the floor of a read,
// writing the same bytes is the floor of generating and saving.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "FileSystem.h"
#include "GenerateScript.h"
#include "LineList.h"
#include "TScript.h"

namespace {

// Made once per process, before the first benchmark runs.
struct Fixture {
    TempFolder folder;
    std::string script = folder.File("big.txt");
    std::string output = folder.File("out.txt");
    std::size_t bytes = 0;
    TScript model;       // what a read of the script gives
    TLines built;        // what BuildText makes of it
    std::string joined;  // the same lines joined, as SaveLines writes them

    Fixture() {
        const std::string text = GenerateScriptText(BenchLevels);
        bytes = text.size();
        ReplaceFile(script, text);
        model.ReadFromFile(script);
        model.BuildText(built);
        joined = JoinLines(built);
    }
};

Fixture* fixture = nullptr;

void BM_LoadLines(benchmark::State& state) {
    for (auto _ : state) {
        TLines lines = LoadLines(fixture->script);
        benchmark::DoNotOptimize(lines.data());
        state.PauseTiming();  // freeing the result is not part of loading it
        lines = TLines();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture->bytes));
}

void BM_Read(benchmark::State& state) {
    for (auto _ : state) {
        auto script = std::make_unique<TScript>();
        if (!IsScriptFile(fixture->script)) state.SkipWithError("not a script");
        script->ReadFromFile(fixture->script);
        benchmark::DoNotOptimize(script.get());
        state.PauseTiming();
        script.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture->bytes));
}

// Into a fresh list, as the command line and the editor's compile do; freeing the list
// afterwards is not part of generating it.
void BM_BuildText(benchmark::State& state) {
    for (auto _ : state) {
        TLines lines;
        fixture->model.BuildText(lines);
        benchmark::DoNotOptimize(lines.data());
        state.PauseTiming();
        lines = TLines();
        state.ResumeTiming();
    }
}

void BM_JoinLines(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = JoinLines(fixture->built);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_SaveLines(benchmark::State& state) {
    for (auto _ : state) SaveLines(fixture->output, fixture->built);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture->joined.size()));
}

void BM_BuildAndSave(benchmark::State& state) {
    for (auto _ : state) {
        TLines lines;
        fixture->model.BuildText(lines);
        SaveLines(fixture->output, lines);
        state.PauseTiming();
        lines = TLines();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture->joined.size()));
}

void BM_ReplaceFile(benchmark::State& state) {
    for (auto _ : state) ReplaceFile(fixture->output, fixture->joined);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture->joined.size()));
}

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// Wall time throughout: a save waits for the disk, which CPU time would not show. The
// fastest repetition is kept beside the median: on a busy machine it is the steadier figure.
#define SCRIPT_BENCHMARK(f) \
    BENCHMARK(f)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Min)

SCRIPT_BENCHMARK(BM_LoadLines);
SCRIPT_BENCHMARK(BM_Read);
SCRIPT_BENCHMARK(BM_BuildText);
SCRIPT_BENCHMARK(BM_JoinLines);
SCRIPT_BENCHMARK(BM_SaveLines);
SCRIPT_BENCHMARK(BM_BuildAndSave);
SCRIPT_BENCHMARK(BM_ReplaceFile);

// The console report, followed by the goals' ratios of the medians and of the fastest runs
// (of the single runs when there are no repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const std::string name = run.run_name.function_name;
            const double t = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration) {
                medians_[name] = t;
                mins_[name] = t;
            } else if (run.aggregate_name == "median") {
                medians_[name] = t;
            } else if (run.aggregate_name == "min") {
                mins_[name] = t;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        auto& out = GetOutputStream();
        out << "\nScript: " << BenchLevels << " levels, " << fixture->bytes << " bytes\n";
        Ratio(out, "read / floor (goal <= 4)", "BM_Read", "BM_LoadLines", 4);
        Ratio(out, "build + save / write (goal <= 3)", "BM_BuildAndSave", "BM_ReplaceFile", 3);
        Ratio(out, "(build + save separately) / write", {"BM_BuildText", "BM_SaveLines"},
              "BM_ReplaceFile", 3);
        Ratio(out, "save lines / write", "BM_SaveLines", "BM_ReplaceFile", 0);
    }

private:
    static double Sum(const std::map<std::string, double>& times,
                      std::initializer_list<std::string> names) {
        double t = 0;
        for (const auto& name : names) {
            const auto it = times.find(name);
            if (it == times.end()) return -1;  // filtered out of this run
            t += it->second;
        }
        return t;
    }

    void Ratio(std::ostream& out, const char* label, std::initializer_list<std::string> parts,
               const std::string& floor, double goal) const {
        const double median = Sum(medians_, parts), medianFloor = Sum(medians_, {floor});
        const double fastest = Sum(mins_, parts), fastestFloor = Sum(mins_, {floor});
        if (median < 0 || medianFloor <= 0 || fastest < 0 || fastestFloor <= 0) return;
        const double ratio = median / medianFloor;
        char line[160];
        std::snprintf(line, sizeof line, "%-36s %6.2f (fastest %5.2f)%s\n", label, ratio,
                      fastest / fastestFloor,
                      goal <= 0 ? "" : (ratio <= goal ? "  met" : "  MISSED"));
        out << line;
    }
    void Ratio(std::ostream& out, const char* label, const std::string& part,
               const std::string& floor, double goal) const {
        Ratio(out, label, {part}, floor, goal);
    }

    std::map<std::string, double> medians_;
    std::map<std::string, double> mins_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Fixture f;
    fixture = &f;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
