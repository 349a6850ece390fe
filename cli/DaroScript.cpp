#include "DaroScript.h"

#include <ostream>
#include <string_view>
#include <vector>

#include "Errors.h"
#include "FileSystem.h"
#include "TScript.h"

namespace {

constexpr const char* Usage =
    "Użycie:\n"
    "  daro-script check PLIK\n"
    "      sprawdza, czy PLIK jest skryptem, który edytor przeczyta bez błędu\n"
    "  daro-script normalise PLIK [WYNIK]\n"
    "      czyta PLIK jak polecenie Czytaj edytora i zapisuje wygenerowany skrypt\n"
    "      do pliku WYNIK (zastępując go w całości) lub na standardowe wyjście\n"
    "  daro-script --help      ten tekst\n"
    "  daro-script --version   wersja programu\n"
    "Plik o nazwie zaczynającej się od \"-\" podaj jako ./-nazwa.\n"
    "Kody wyjścia: 0 powodzenie, 1 błąd w pliku, 2 błędne wywołanie.\n";

// Polish plural of a count: 1 plansza, 2 plansze, 5 plansz.
std::string Counted(std::size_t n, const char* one, const char* few, const char* many) {
    const char* word = many;
    if (n == 1)
        word = one;
    else if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
        word = few;
    return std::to_string(n) + " " + word;
}

struct ReadFailure {
    std::string message;
    int line = 0;
};

// Reads the file as the editor's Read command does; returns the failure, if any. The
// levels are not kept: with `levelsText`, their text is, as the script's text would hold
// them, and without it they are only counted.
bool ReadScript(const std::string& fileName, TScript& script, ReadFailure& failure,
                std::size_t& levels, std::vector<std::string>* levelsText = nullptr) {
    try {
        if (!IsScriptFile(fileName)) {
            failure.message = "Nieprawidłowy plik skryptu !";
            return false;
        }
        script.Reset();
        if (levelsText)
            levels = script.ReadWritingLevels(
                fileName, [&](std::string_view piece) { levelsText->emplace_back(piece); });
        else
            levels = script.ReadCountingLevels(fileName);
        return true;
    } catch (const EConvertError& e) {
        failure = {Cp1250ToUtf8(e.what()), e.Line()};
    } catch (const EError& e) {
        failure = {FileNameText(e.what()), e.Line()};
    }
    return false;
}

void Report(std::ostream& err, const std::string& fileName, const ReadFailure& failure) {
    err << FileNameText(fileName) << ':';
    if (failure.line > 0) err << failure.line << ':';
    err << ' ' << failure.message << '\n';
}

int Check(const std::string& fileName, std::ostream& out, std::ostream& err) {
    TScript script;
    ReadFailure failure;
    std::size_t levels = 0;
    if (!ReadScript(fileName, script, failure, levels)) {
        Report(err, fileName, failure);
        return 1;
    }
    out << FileNameText(fileName) << ": skrypt poprawny, "
        << Counted(levels, "plansza", "plansze", "plansz") << ", "
        << Counted(script.Languages.Items.Count(), "język", "języki", "języków") << '\n';
    return 0;
}

int Normalise(const std::string& fileName, const std::string* outName, std::ostream& out,
              std::ostream& err) {
    TScript script;
    ReadFailure failure;
    std::size_t levels = 0;
    // The file is read once: the levels' text is kept as it is made (about the file's size),
    // the rest of the script is written before it. Nothing is written unless the whole file
    // has been read.
    std::vector<std::string> levelsText;
    if (!ReadScript(fileName, script, failure, levels, &levelsText)) {
        Report(err, fileName, failure);
        return 1;
    }
    const auto write = [&](const TBytesOut& to) {
        script.WriteText(to);
        for (const auto& piece : levelsText) to(piece);
    };
    if (!outName) {
        write([&](std::string_view piece) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        });
        out.flush();
        if (!out) {
            err << "Nie można zapisać na standardowe wyjście\n";
            return 1;
        }
        return 0;
    }
    try {
        ReplaceFileWith(*outName, write);
    } catch (const EError& e) {
        err << FileNameText(*outName) << ": " << FileNameText(e.what()) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int RunDaroScript(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << Usage;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << "daro-script " << DARO_VERSION << '\n';
        return 0;
    }
    // Every other option is unknown, wherever it stands.
    for (const auto& arg : args)
        if (arg.starts_with('-')) {
            err << Usage;
            return 2;
        }
    if (args.size() == 2 && args[0] == "check") return Check(args[1], out, err);
    if ((args.size() == 2 || args.size() == 3) && args[0] == "normalise")
        return Normalise(args[1], args.size() == 3 ? &args[2] : nullptr, out, err);
    err << Usage;
    return 2;
}

std::string Cp1250ToUtf8(const std::string& text) {
    // Code points of the bytes 0x80 to 0xFF; 0 where the code page leaves a byte unused.
    static constexpr char16_t High[128] = {
        0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160,
        0x2039, 0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0,
        0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB,
        0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6,
        0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1,
        0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A,
        0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
        0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2,
        0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED,
        0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159,
        0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const char16_t u = c < 0x80 ? c : High[c - 0x80];
        if (u == 0 && c != 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for bytes the code page leaves unused
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}
