#pragma once

#include <cstddef>
#include <string>

// The large script the benchmarks read and write: a full header and `levels` level blocks,
// each with four puzzles, keys, pickups and puzzle combinations, a name, a legend and a
// camera with fractional coordinates. Every line ends with CR LF.
std::string GenerateScriptText(std::size_t levels);

// The size the benchmarks use: 5,000 levels, about 5 MB.
constexpr std::size_t BenchLevels = 5000;

// Scripts of other shapes and about the same size, which keep the gains honest: the
// standard one, long lines, many items in each level, many short levels.
struct TScriptShape {
    const char* name;
    std::size_t levels;
    int itemsPerKind;     // of each of the four kinds
    std::size_t padding;  // extra characters in every name, legend and item name
    bool bare;            // levels of a name and a file only
};
inline constexpr TScriptShape ScriptShapes[] = {
    {"standard", BenchLevels, 4, 0, false},
    {"long-lines", 400, 4, 800, false},
    {"many-items", 40, 500, 0, false},
    {"short-levels", 120000, 0, 0, true},
};
std::string GenerateScriptText(const TScriptShape& shape);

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
