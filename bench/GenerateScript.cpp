/*
 * Builds the script text the benchmarks read, and keeps the temporary folder they put it in. The
 * small helpers each append to one string, and GenerateScriptText calls them to write a fixed
 * header and then one block per level, counted from 1. Values come from the level's number and the
 * shape alone, with nothing random, so the same shape gives the same text on every run. TempFolder
 * makes its folder when constructed and removes it with all its contents when destroyed, so it
 * must outlive every use of the files in it.
 */
#include "GenerateScript.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace {

constexpr std::string_view Eol = "\r\n";

void Line(std::string& out, std::string_view text) {
    out += text;
    out += Eol;
}

void Number(std::string& out, long long v) {
    // Holds the longest long long, 19 digits and a sign. to_chars writes no closing zero, so the
    // text is taken up to res.ptr.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// Fractional values with a full stop, whatever the C locale says.
void Fraction(std::string& out, double v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    out.append(buf, res.ptr);
}

// Writes only the key, "=" and a tab; the caller adds the value and ends the line.
void Key(std::string& out, std::string_view key) {
    out += key;
    out += "=\t";
}

// One inventory line. Level 3, n 1, no padding and a combination give "2,3,Half of the star
// 3.2,extra data 13" after the key: n + 1, the piece number n + 2, the name, level.item, and 3 * 4
// + 1. Without a combination the second number is left out.
void Item(std::string& out, std::string_view key, std::string_view name, std::size_t padding,
          std::size_t level, int n, bool combination) {
    Key(out, key);
    Number(out, n + 1);
    out += ',';
    if (combination) {
        Number(out, n + 2);
        out += ',';
    }
    out += name;
    out.append(padding, '-');
    out += ' ';
    Number(out, static_cast<long long>(level));
    out += '.';
    Number(out, n + 1);
    out += ",extra data ";
    // Differs between all items of one kind as long as a kind has at most four per level; with
    // more, the next level's numbers overlap.
    Number(out, static_cast<long long>(level * 4 + static_cast<std::size_t>(n)));
    out += Eol;
}

}  // namespace

std::string GenerateScriptText(std::size_t levels) {
    return GenerateScriptText({"", levels, 4, 0, false});
}

std::string GenerateScriptText(const TScriptShape& shape) {
    const std::size_t levels = shape.levels;
    const std::size_t padding = shape.padding;
    std::string out;
    // An estimate that saves regrowing the string; a low one costs only time. Padding is written
    // once in the name, once in the legend and once per item of four kinds, so 18 times a level
    // with four items per kind.
    out.reserve(levels * (1100 + padding * (2 + 4 * static_cast<std::size_t>(shape.itemsPerKind))) +
                2048);

    Line(out, ";**************************************");
    Line(out, ";");
    Line(out, ";  Script version 1.0");
    Line(out, ";  Generated for the benchmarks");
    Line(out, ";");
    Line(out, ";**************************************");
    Line(out, "");
    Line(out, "[PSXExtensions]");
    Line(out, "Level=\t.PSX");
    Line(out, "Cut=\t.CUT");
    Line(out, "FMV=\t.FMV");
    Line(out, "");
    Line(out, "[PCExtensions]");
    Line(out, "Level=\t.TR4");
    Line(out, "Cut=\t.TR4");
    Line(out, "FMV=\t.BIK");
    Line(out, "");
    Line(out, "[Language]");
    // FileCheckBench adds a fixed 3 to its file count for these languages, so the two change
    // together.
    Line(out, "File=\t0,ENGLISH.TXT");
    Line(out, "File=\t1,FRENCH.TXT");
    Line(out, "File=\t2,GERMAN.TXT");
    Line(out, "");
    Line(out, "[Options]");
    Line(out, "LoadSave=\tENABLED");
    Line(out, "Title=\tENABLED");
    Line(out, "PlayAnyLevel=\tENABLED");
    Line(out, "InputTimeout=\t18000");
    Line(out, "FlyCheat=\tDISABLED");
    Line(out, "Security=\t$55");
    Line(out, "DemoDisc=\tDISABLED");
    Line(out, "");
    Line(out, "[Title]");
    Line(out, "LoadCamera=\t49231.5,-1445.25,40383.125,47042.75,-346.5,41382.0625,28");
    Line(out, "Level=\tdata\\title,104");
    Line(out, "");

    for (std::size_t i = 1; i <= levels; ++i) {
        const double f = static_cast<double>(i);
        Line(out, "[Level]");
        // The least a level can be: a name and a file, with the same track for all and no blank
        // line after it.
        if (shape.bare) {
            Key(out, "Name");
            out += "Room ";
            Number(out, static_cast<long long>(i));
            out += Eol;
            Key(out, "Level");
            out += "data\\r";
            Number(out, static_cast<long long>(i));
            out += ",1";
            out += Eol;
            continue;
        }
        Key(out, "Name");
        // EditorBench looks up level 2500 by this exact text and throws when it is not found.
        out += "The sunken temple of the western valley, part ";
        out.append(padding, '.');
        Number(out, static_cast<long long>(i));
        out += Eol;
        Key(out, "Legend");
        out += "Deep under the sand the old gate opens again, chapter ";
        out.append(padding, '.');
        Number(out, static_cast<long long>(i));
        out += Eol;
        // Odd levels get ENABLED and even ones DISABLED; every third also has a Lightning line, so
        // neighbouring levels differ in their number of lines.
        Line(out, i % 2 ? "Horizon=\tENABLED" : "Horizon=\tDISABLED");
        if (i % 3 == 0) Line(out, "Lightning=\tENABLED");
        Key(out, "LoadCamera");
        // All the camera's fractions are multiples of 1/8, which a double holds exactly and three
        // decimals show in full: level 1 starts with 1003.625,-1445.375.
        Fraction(out, 1000.125 + f * 3.5);
        out += ',';
        Fraction(out, -1445.25 - f / 8);
        out += ',';
        Fraction(out, 40383.375 + f * 0.75);
        out += ',';
        Fraction(out, 47042.5 - f * 1.25);
        out += ',';
        Fraction(out, -346.625);
        out += ',';
        Fraction(out, 41382.875 + f / 4);
        out += ',';
        Number(out, static_cast<long long>(i % 200));
        out += Eol;
        Key(out, "Layer1");
        Number(out, static_cast<long long>(i % 256));
        out += ",128,255,";
        Number(out, static_cast<long long>(i % 40));
        out += Eol;
        const int items = shape.itemsPerKind;
        for (int n = 0; n < items; ++n)
            Item(out, "Puzzle", "Golden idol of the sun", padding, i, n, false);
        for (int n = 0; n < items; ++n)
            Item(out, "Key", "Rusty key of the gate", padding, i, n, false);
        for (int n = 0; n < items; ++n)
            Item(out, "Pickup", "Broken shield piece", padding, i, n, false);
        for (int n = 0; n < items; ++n)
            Item(out, "PuzzleCombo", "Half of the star", padding, i, n, true);
        Key(out, "Level");
        // FileCheckBench replaces this beginning, key included, with capitals by a fixed length of
        // 17 characters.
        out += "data\\level";
        Number(out, static_cast<long long>(i));
        out += ',';
        // Tracks run from 100 to 149 and then repeat, so 5,000 levels share 50 of them; the
        // title's 104 is among these.
        Number(out, static_cast<long long>(100 + i % 50));
        out += Eol;
        Line(out, "");
    }
    return out;
}

TempFolder::TempFolder() {
    const std::string base = std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/daro-bench-XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs the string's own writable
    // buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder in " + base);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code form does not throw on a failed removal, which would end the program from
    // inside a destructor; the result is ignored.
    std::filesystem::remove_all(path_, ec);
}
