// The check of a script against the disk on the 5,000-level script, with a folder that holds
// every file it names: 5,000 level files, 50 tracks of 1 MiB each, the title's files and
// three languages. Measured side by side with its floor, each distinct file opened once and
// a track's first bytes read, on a warm disk (every benchmark runs its body many times).
// The same script naming every level file in capitals measures the letter-case fallback,
// which lists the levels' folder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "Codecs.h"
#include "FileCheck.h"
#include "FileSystem.h"
#include "GenerateScript.h"
#include "Paths.h"
#include "TOpcje.h"
#include "TScript.h"

namespace fs = std::filesystem;

namespace {

// A WAV file of `bytes` of 16-bit mono samples.
std::string Track(std::size_t bytes) {
    std::string wav = "RIFF";
    const auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    le32(static_cast<std::uint32_t>(36 + bytes));
    wav += "WAVEfmt ";
    le32(16);
    wav += std::string("\x01\x00\x01\x00", 4);
    le32(22050);
    le32(44100);
    wav += std::string("\x02\x00\x10\x00", 4);
    wav += "data";
    le32(static_cast<std::uint32_t>(bytes));
    wav.append(bytes, '\x01');
    return wav;
}

struct Fixture {
    TempFolder folder;
    TScript script, capitals;
    TOpcje settings{"opcje.dat", TOpcje::Deferred{}};
    std::set<std::string> levelFiles, tracks;
    std::size_t trackBytes = 0;

    Fixture() {
        const std::string text = GenerateScriptText(BenchLevels);
        script.ReadFromText(text);
        std::string upper = text;
        for (std::size_t at = 0; (at = upper.find("Level=\tdata\\level", at)) != std::string::npos;)
            upper.replace(at, 17, "Level=\tDATA\\LEVEL");
        capitals.ReadFromText(upper);

        const std::string editor = folder.File("edytor"), audio = folder.File("audio"),
                          scripts = folder.File("skrypty");
        fs::create_directories(fs::path(editor) / "data");
        fs::create_directories(audio);
        fs::create_directories(scripts);
        settings.EditorDir = editor;
        settings.AudioDir = audio;
        settings.ScriptDir = scripts;

        const auto levelPath = [&](const std::string& name) {
            std::string relative = name + std::string(script.PcLevelExt.view());
            for (auto& c : relative)
                if (c == '\\') c = '/';
            return JoinPath(editor, relative);
        };
        levelFiles.insert(levelPath(script.TitleLevel));
        tracks.insert(JoinPath(audio, TrackName(script.TitleTrack) + ".wav"));
        for (const auto& level : script.Levels.Items) {
            levelFiles.insert(levelPath(level->FileName));
            tracks.insert(JoinPath(audio, TrackName(level->Track) + ".wav"));
        }
        for (const auto& file : levelFiles) ReplaceFile(file, "a level of the editor\r\n");
        const std::string wav = Track(1 << 20);
        trackBytes = wav.size();
        for (const auto& file : tracks) ReplaceFile(file, wav);
        for (const auto& language : script.Languages.Items)
            ReplaceFile(JoinPath(scripts, language->FileName), "Level\r\n");
    }
};

Fixture* fixture = nullptr;

void Check(benchmark::State& state, const TScript* script) {
    for (auto _ : state) {
        const auto problems = CheckScriptFiles(*script, fixture->settings);
        if (!problems.empty()) state.SkipWithError(("a problem: " + problems.front().Path).c_str());
        benchmark::DoNotOptimize(problems.data());
    }
    state.counters["files"] = static_cast<double>(fixture->levelFiles.size() + fixture->tracks.size() + 3);
}

// The floor: each distinct file tested and opened once, and a track's header read.
void Floor(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t readable = 0;
        for (const auto& file : fixture->levelFiles)
            readable += FileAccessForReading(file) == TFileAccess::Readable;
        for (const auto& file : fixture->tracks) {
            readable += FileAccessForReading(file) == TFileAccess::Readable;
            if (std::FILE* f = OpenFileForReading(file)) {
                char header[44];
                readable += std::fread(header, 1, sizeof header, f) == sizeof header;
                std::fclose(f);
            }
        }
        benchmark::DoNotOptimize(readable);
    }
}

// Medians side by side, and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto& out = GetOutputStream();
        out << "\n" << BenchLevels << " levels, " << fixture->levelFiles.size() << " level files, "
            << fixture->tracks.size() << " tracks of " << fixture->trackBytes << " bytes\n";
        for (const char* name : {"CheckScriptFiles/exact", "CheckScriptFiles/capitals"})
            if (times_.count(name) && times_.count("Floor") && times_["Floor"] > 0)
                out << name << ": " << times_[name] << " ms, " << times_[name] / times_["Floor"]
                    << " x the floor\n";
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    Fixture f;
    fixture = &f;
    benchmark::RegisterBenchmark("Floor", Floor)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("CheckScriptFiles/exact", Check, &f.script)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("CheckScriptFiles/capitals", Check, &f.capitals)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    fixture = nullptr;
}
