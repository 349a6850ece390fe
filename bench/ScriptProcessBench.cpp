// The command-line tool as a user's build script runs it, whole processes side by side in
// one run: `daro-script normalise FILE OUT` and `daro-script check FILE` on the large script,
// each paired with `cp FILE OUT` started right after it, so that the ratios hold while the
// machine's speed drifts; `wc -l FILE` for scale. The peak resident memory of normalise is
// set against that of a process that does nothing (`true`, which shows the floor of this
// way of measuring) and the file's size. `normalise --diff` of the normalised script with
// one level touched by hand, paired with `normalise FILE OUT` of the same file, and of the
// large script as generated, which differs from its normalised text on every level.
// Usage: script_process_bench [ROUNDS] (default 7; medians are reported). DARO_SCRIPT names
// another daro-script to measure, an older build for one.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "GenerateScript.h"

namespace {

struct Sample {
    double wall = 0;  // seconds
    double cpu = 0;   // user + system seconds
    long peakKb = 0;
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs the command to its end, its output thrown away; it must end with `exitCode`.
Sample Run(const std::vector<std::string>& command, int exitCode = 0) {
    std::vector<char*> argv;
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != exitCode && command[0] != "true")) {
        std::fprintf(stderr, "%s failed\n", command[0].c_str());
        std::exit(1);
    }
    return {std::chrono::duration<double>(end - start).count(),
            Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Series {
    std::vector<double> wall, cpu, peak;
    void Add(const Sample& s) {
        wall.push_back(s.wall);
        cpu.push_back(s.cpu);
        peak.push_back(static_cast<double>(s.peakKb));
    }
};

void Ratio(const char* label, const Series& a, const Series& b, double goal) {
    std::vector<double> wall, cpu;
    for (std::size_t i = 0; i < a.wall.size(); ++i) {
        wall.push_back(a.wall[i] / b.wall[i]);
        cpu.push_back(a.cpu[i] / b.cpu[i]);
    }
    const double w = Median(wall);
    std::printf("%-34s wall %6.2f  cpu %6.2f  (goal <= %g: %s)\n", label, w, Median(cpu), goal,
                w <= goal ? "met" : "MISSED");
}

// One level as a designer touches it: a comment added, a value without its tab.
std::string WithOneLevelTouched(std::string text) {
    const std::string name = "Name=\tThe sunken temple of the western valley, part 2500\r\n";
    const auto at = text.find(name);
    if (at == std::string::npos) {
        std::fprintf(stderr, "no level 2500 in the normalised script\n");
        std::exit(1);
    }
    text.replace(at, name.size(),
                 "Name=The sunken temple of the western valley, part 2500\r\n; poprawione r\xEA"
                 "cznie\r\n");
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    TempFolder folder;
    const std::string script = folder.File("big.txt"), out = folder.File("out.txt"),
                      copy = folder.File("copy.txt");
    // Made by a child: a child's peak counts what it inherits up to its exec, so this
    // process stays as small as it can while it starts the others.
    if (const pid_t child = fork(); child == 0) {
        ReplaceFile(script, GenerateScriptText(BenchLevels));
        _exit(0);
    } else {
        int status = 0;
        waitpid(child, &status, 0);
        if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "generating the script failed\n");
            return 1;
        }
    }
    const std::size_t bytes = static_cast<std::size_t>(std::filesystem::file_size(script));

    const char* other = std::getenv("DARO_SCRIPT");
    const std::string daro = other && *other ? other : DARO_SCRIPT_EXE;
    // The normalised script, as the tool writes it, with one level touched.
    const std::string touched = folder.File("touched.txt");
    Run({daro, "normalise", script, touched});
    ReplaceFile(touched, WithOneLevelTouched(ReadFileBytes(touched)));
    const std::vector<std::string> normalise{daro, "normalise", script, out},
        check{daro, "check", script}, cp{"cp", script, copy}, wc{"wc", "-l", script}, bare{"true"},
        normaliseTouched{daro, "normalise", touched, out},
        diffTouched{daro, "normalise", "--diff", touched},
        diffGenerated{daro, "normalise", "--diff", script};
    Series n, c, cpN, cpC, w, t, nT, dT, dG;
    for (int round = -1; round < rounds; ++round) {  // the first round warms the caches
        const Sample sn = Run(normalise), s1 = Run(cp), sc = Run(check), s2 = Run(cp), sw = Run(wc),
                     st = Run(bare), snT = Run(normaliseTouched), sdT = Run(diffTouched, 1),
                     sdG = Run(diffGenerated, 1);
        if (round < 0) continue;
        n.Add(sn), cpN.Add(s1), c.Add(sc), cpC.Add(s2), w.Add(sw), t.Add(st);
        nT.Add(snT), dT.Add(sdT), dG.Add(sdG);
    }

    const double fileKb = static_cast<double>(bytes) / 1024;
    std::printf("Script: %zu levels, %zu bytes; %d rounds, medians\n", BenchLevels, bytes, rounds);
    const auto row = [](const char* name, const Series& s) {
        std::printf("  %-28s wall %7.1f ms  cpu %7.1f ms  peak %7.0f kB\n", name,
                    Median(s.wall) * 1e3, Median(s.cpu) * 1e3, Median(s.peak));
    };
    row("daro-script normalise", n);
    row("daro-script check", c);
    row("cp", cpN);
    row("wc -l", w);
    row("true (does nothing)", t);
    row("normalise, one level touched", nT);
    row("--diff, one level touched", dT);
    row("--diff, the generated script", dG);
    Ratio("normalise / cp", n, cpN, 5);
    Ratio("check / cp", c, cpC, 3);
    std::vector<double> wallWc;
    for (std::size_t i = 0; i < c.wall.size(); ++i) wallWc.push_back(c.wall[i] / w.wall[i]);
    std::printf("%-34s wall %6.2f\n", "check / wc -l", Median(wallWc));
    Ratio("--diff / normalise, one level", dT, nT, 2);
    const double generated = Median(dG.wall);
    std::printf("%-34s wall %6.2f s (goal <= 2 s: %s)\n", "--diff, the generated script", generated,
                generated <= 2 ? "met" : "MISSED");
    const double growth = Median(n.peak) - Median(t.peak);
    std::printf("%-34s %.0f kB = %.2f x the file (goal < 3: %s)\n",
                "normalise's peak beyond true's", growth, growth / fileKb,
                growth / fileKb < 3 ? "met" : "MISSED");
    return 0;
}
