// Reading and writing large scripts, measured side by side in one run so that the ratios to
// their floors hold on any machine. The floor of a read is reading the file's bytes and
// finding every line end, with nothing made for a line; the floor of generating and saving
// is writing the same bytes. Each figure is taken on four shapes of script of about the
// same size (see GenerateScript.h), so that a gain on one shape is not a loss on another.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "GenerateScript.h"
#include "LineList.h"
#include "TScript.h"

namespace {

// One shape's script and what the read and the writer make of it, made once per process
// before the first benchmark runs.
struct Fixture {
    std::string name;
    std::string script;
    std::string output;
    std::size_t bytes = 0;
    TScript model;       // what a read of the script gives
    TLines built;        // what BuildText makes of it
    std::string joined;  // the same lines joined, as SaveLines writes them

    Fixture(const TempFolder& folder, const TScriptShape& shape)
        : name(shape.name), script(folder.File(name + ".txt")), output(folder.File(name + ".out")) {
        const std::string text = GenerateScriptText(shape);
        bytes = text.size();
        ReplaceFile(script, text);
        model.ReadFromFile(script);
        model.BuildText(built);
        joined = JoinLines(built);
    }
};

std::vector<std::unique_ptr<Fixture>> fixtures;

void SetBytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The true floor of a read: the file's bytes read and every line end found.
void Floor(benchmark::State& state, const Fixture* f) {
    for (auto _ : state) {
        std::size_t lines = 0;
        ForEachFileLine(f->script, [&](std::string_view) { ++lines; });
        benchmark::DoNotOptimize(lines);
    }
    SetBytes(state, f->bytes);
}

// The floor the benchmarks used to take: a string for every line.
void LoadLinesFloor(benchmark::State& state, const Fixture* f) {
    for (auto _ : state) {
        TLines lines = LoadLines(f->script);
        benchmark::DoNotOptimize(lines.data());
        state.PauseTiming();  // freeing the result is not part of loading it
        lines = TLines();
        state.ResumeTiming();
    }
    SetBytes(state, f->bytes);
}

// The editor's Read: the script check, then the read into a model.
void Read(benchmark::State& state, const Fixture* f) {
    for (auto _ : state) {
        auto script = std::make_unique<TScript>();
        if (!IsScriptFile(f->script)) state.SkipWithError("not a script");
        script->ReadFromFile(f->script);
        benchmark::DoNotOptimize(script.get());
        state.PauseTiming();
        script.reset();
        state.ResumeTiming();
    }
    SetBytes(state, f->bytes);
}

// The command line's check: the same read, the levels counted and not kept.
void Check(benchmark::State& state, const Fixture* f) {
    for (auto _ : state) {
        TScript script;
        if (!IsScriptFile(f->script)) state.SkipWithError("not a script");
        benchmark::DoNotOptimize(script.ReadCountingLevels(f->script));
    }
    SetBytes(state, f->bytes);
}

// Into a fresh list, as the editor's compile does; freeing the list afterwards is not part
// of generating it.
void BuildText(benchmark::State& state, const Fixture* f) {
    for (auto _ : state) {
        TLines lines;
        f->model.BuildText(lines);
        benchmark::DoNotOptimize(lines.data());
        state.PauseTiming();
        lines = TLines();
        state.ResumeTiming();
    }
}

void SaveLinesOnly(benchmark::State& state, const Fixture* f) {
    for (auto _ : state) SaveLines(f->output, f->built);
    SetBytes(state, f->joined.size());
}

// BuildText and saving its lines.
void BuildAndSave(benchmark::State& state, const Fixture* f) {
    for (auto _ : state) {
        TLines lines;
        f->model.BuildText(lines);
        SaveLines(f->output, lines);
        state.PauseTiming();
        lines = TLines();
        state.ResumeTiming();
    }
    SetBytes(state, f->joined.size());
}

// The text written as it is made, as the command line's normalise does.
void SaveText(benchmark::State& state, const Fixture* f) {
    for (auto _ : state) f->model.SaveText(f->output);
    SetBytes(state, f->joined.size());
}

// The floor of a save: the same bytes written, flushed and renamed into place.
void Write(benchmark::State& state, const Fixture* f) {
    for (auto _ : state) ReplaceFile(f->output, f->joined);
    SetBytes(state, f->joined.size());
}

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

void RegisterAll() {
    using Body = void (*)(benchmark::State&, const Fixture*);
    const std::pair<const char*, Body> bodies[] = {
        {"Floor", Floor},
        {"LoadLines", LoadLinesFloor},
        {"Read", Read},
        {"Check", Check},
        {"BuildText", BuildText},
        {"SaveLines", SaveLinesOnly},
        {"BuildAndSave", BuildAndSave},
        {"SaveText", SaveText},
        {"Write", Write},
    };
    for (const auto& f : fixtures)
        for (const auto& [name, body] : bodies) {
            // Wall time throughout: a save waits for the disk, which CPU time would not show.
            // The fastest repetition is kept beside the median: on a busy machine it is the
            // steadier figure.
            benchmark::RegisterBenchmark((std::string(name) + "/" + f->name).c_str(), body, f.get())
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->ComputeStatistics("min", Min);
        }
}

// The console report, followed by the goals' ratios of the medians and of the fastest runs
// (of the single runs when there are no repetitions), for every shape; the goals are set
// on wall time, and the ratio of the CPU times is shown beside it: on a busy machine the
// steadier figure for work that does not wait for the disk.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const std::string name = run.run_name.function_name;
            const double t = run.GetAdjustedRealTime(), cpu = run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Iteration) {
                medians_[name] = mins_[name] = t;
                cpuMedians_[name] = cpu;
            } else if (run.aggregate_name == "median") {
                medians_[name] = t;
                cpuMedians_[name] = cpu;
            } else if (run.aggregate_name == "min") {
                mins_[name] = t;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        auto& out = GetOutputStream();
        for (const auto& f : fixtures) {
            const std::string s = "/" + f->name;
            out << "\nScript " << f->name << ": " << f->model.Levels.Items.Count() << " levels, "
                << f->bytes << " bytes\n";
            Ratio(out, "read / floor (goal <= 3)", {"Read" + s}, "Floor" + s, 3);
            Ratio(out, "check's read / floor", {"Check" + s}, "Floor" + s, 0);
            Ratio(out, "load lines / floor", {"LoadLines" + s}, "Floor" + s, 0);
            Ratio(out, "build + save / write (goal <= 2)", {"BuildAndSave" + s}, "Write" + s, 2);
            Ratio(out, "(build, save separately) / write", {"BuildText" + s, "SaveLines" + s},
                  "Write" + s, 0);
            Ratio(out, "text written as made / write", {"SaveText" + s}, "Write" + s, 2);
        }
    }

private:
    static double Sum(const std::map<std::string, double>& times,
                      const std::vector<std::string>& names) {
        double t = 0;
        for (const auto& name : names) {
            const auto it = times.find(name);
            if (it == times.end()) return -1;  // filtered out of this run
            t += it->second;
        }
        return t;
    }

    void Ratio(std::ostream& out, const char* label, const std::vector<std::string>& parts,
               const std::string& floor, double goal) const {
        const double median = Sum(medians_, parts), medianFloor = Sum(medians_, {floor});
        const double fastest = Sum(mins_, parts), fastestFloor = Sum(mins_, {floor});
        if (median < 0 || medianFloor <= 0 || fastest < 0 || fastestFloor <= 0) return;
        const double ratio = median / medianFloor;
        const double cpu = Sum(cpuMedians_, parts) / Sum(cpuMedians_, {floor});
        char line[160];
        std::snprintf(line, sizeof line, "  %-34s %6.2f (fastest %5.2f, CPU %5.2f)%s\n", label,
                      ratio, fastest / fastestFloor, cpu,
                      goal <= 0 ? "" : (ratio <= goal ? "  met" : "  MISSED"));
        out << line;
    }

    std::map<std::string, double> medians_;
    std::map<std::string, double> mins_;
    std::map<std::string, double> cpuMedians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TempFolder folder;
    for (const auto& shape : ScriptShapes)
        fixtures.push_back(std::make_unique<Fixture>(folder, shape));
    RegisterAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fixtures.clear();
    return 0;
}
