#pragma once

#include <cstddef>
#include <string>

// The large script the benchmarks read and write: a full header and `levels` level blocks,
// each with four puzzles, keys, pickups and puzzle combinations, a name, a legend and a
// camera with fractional coordinates. Every line ends with CR LF.
std::string GenerateScriptText(std::size_t levels);

// The size the benchmarks use: 5,000 levels, about 5 MB.
constexpr std::size_t BenchLevels = 5000;

// A folder of its own under the system's temporary folder, removed with everything in it
// when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
