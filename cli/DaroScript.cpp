#include "DaroScript.h"

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "Codecs.h"
#include "Errors.h"
#include "FileCheck.h"
#include "FileSystem.h"
#include "Paths.h"
#include "TOpcje.h"
#include "TScript.h"
#include "TextDiff.h"

namespace {

constexpr const char* Usage =
    "Użycie:\n"
    "  daro-script check [--files [--settings OPCJE | --user-settings]] PLIK\n"
    "      sprawdza, czy PLIK jest skryptem, który edytor przeczyta bez błędu;\n"
    "      z --files także, czy na dysku są pliki, które skrypt wskazuje (plansze,\n"
    "      ścieżki audio, pliki języków), w katalogach z pliku opcje.dat\n"
    "      w bieżącym folderze, z pliku OPCJE albo, z --user-settings, z pliku\n"
    "      opcje.dat edytora uruchamianego z menu (w folderze danych użytkownika)\n"
    "  daro-script normalise PLIK [WYNIK]\n"
    "      czyta PLIK jak polecenie Czytaj edytora i zapisuje wygenerowany skrypt\n"
    "      do pliku WYNIK (zastępując go w całości) lub na standardowe wyjście\n"
    "  daro-script normalise --diff PLIK\n"
    "      niczego nie zapisuje, tylko pokazuje jako ujednolicony diff (3 wiersze\n"
    "      kontekstu), co normalise zmieniłby w PLIK\n"
    "  daro-script --help      ten tekst\n"
    "  daro-script --version   wersja programu\n"
    "Opcje --files, --settings, --user-settings i --diff mogą stać przed PLIK albo po nim.\n"
    "Plik o nazwie zaczynającej się od \"-\" podaj jako ./-nazwa.\n"
    "Kody wyjścia: 0 powodzenie, 1 błąd w pliku (z --files także brak albo błąd pliku,\n"
    "który skrypt wskazuje), 2 błędne wywołanie albo plik ustawień, którego nie da się\n"
    "przeczytać. Z --diff: 0 nic by się nie zmieniło, 1 coś by się zmieniło, 2 błędne\n"
    "wywołanie albo plik, którego nie da się przeczytać jako skryptu.\n";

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

// How much of the levels a read keeps.
enum class TLevelsKept { Counted, Text, Whole };

// Reads the file as the editor's Read command does; returns the failure, if any. The
// levels are kept whole, or only their text (handed to `levelText` in pieces, as the
// script's text would hold them), or they are only counted. With `bytes`, the file's bytes
// are kept there too.
bool ReadScript(const std::string& fileName, TScript& script, ReadFailure& failure,
                std::size_t& levels, TLevelsKept kept = TLevelsKept::Counted,
                const TBytesOut& levelText = {}, std::string* bytes = nullptr) {
    try {
        if (bytes ? !IsScriptText(*bytes = ReadFileBytes(fileName)) : !IsScriptFile(fileName)) {
            failure.message = "Nieprawidłowy plik skryptu !";
            return false;
        }
        script.Reset();
        if (kept == TLevelsKept::Whole) {
            script.ReadFromFile(fileName);
            levels = script.Levels.Items.Count();
        } else if (kept == TLevelsKept::Text)
            levels = script.ReadWritingLevels(fileName, levelText);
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

// The settings the file check takes its directories from, read and never written; false
// with the message told when they cannot be read.
bool ReadSettings(TOpcje& settings, std::ostream& err) {
    const char* message = nullptr;
    try {
        settings.LoadForReading();
        return true;
    } catch (const EFOpenError&) {
        message = FileAccessForReading(settings.FileName) == TFileAccess::Missing
                      ? "brak pliku ustawień"
                      : "nie można odczytać pliku ustawień";
    } catch (const EError&) {
        message = "plik ustawień jest niepełny";
    }
    err << FileNameText(settings.FileName) << ": " << message << '\n';
    return false;
}

// One line for each problem, as a read error is told: FILE:LINE: what names the file: the
// path: what is wrong. A directory setting is named by the settings file.
void ReportFiles(std::ostream& err, const std::string& fileName, const TOpcje& settings,
                 const std::vector<TFileProblem>& problems) {
    for (const auto& p : problems) {
        err << FileNameText(fileName) << ':';
        if (p.Line > 0) err << p.Line << ':';
        err << ' '
            << (p.Owner == TFileOwner::Settings ? FileNameText(settings.FileName) : Cp1250ToUtf8(p.Name))
            << ": ";
        if (!p.Path.empty()) err << FileNameText(p.Path) << ": ";
        err << Cp1250ToUtf8(p.Message) << '\n';
    }
}

// With `settingsName`, the files the script names are looked for too, in the directories
// that settings file holds.
int Check(const std::string& fileName, const std::string* settingsName, std::ostream& out,
          std::ostream& err) {
    std::optional<TOpcje> settings;
    if (settingsName) {
        settings.emplace(*settingsName, TOpcje::Deferred{});
        if (!ReadSettings(*settings, err)) return 2;
    }
    TScript script;
    ReadFailure failure;
    std::size_t levels = 0;
    if (!ReadScript(fileName, script, failure, levels,
                    settings ? TLevelsKept::Whole : TLevelsKept::Counted)) {
        Report(err, fileName, failure);
        return 1;
    }
    if (settings) {
        const auto problems = CheckScriptFiles(script, *settings);
        if (!problems.empty()) {
            ReportFiles(err, fileName, *settings, problems);
            return 1;
        }
    }
    out << FileNameText(fileName) << ": skrypt poprawny, "
        << Counted(levels, "plansza", "plansze", "plansz") << ", "
        << Counted(script.Languages.Items.Count(), "język", "języki", "języków")
        << (settings ? ", wszystkie pliki na miejscu" : "") << '\n';
    return 0;
}

// The arguments of check after its name: PLIK, with --files and --settings OPCJE (or
// --user-settings) before or after it. False for anything else.
bool CheckArguments(const std::vector<std::string>& args, std::string& fileName,
                    std::optional<std::string>& settingsName) {
    bool files = false;
    bool user = false;
    std::optional<std::string> file, settings;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--files" && !files) {
            files = true;
        } else if (arg == "--user-settings" && !user && !settings) {
            // The editor started from the desktop's menu keeps its settings there.
            user = true;
            settings = JoinPath(UserDataFolder(), "opcje.dat");
        } else if (arg == "--settings" && !settings && i + 1 < args.size() &&
                   !args[i + 1].starts_with('-')) {
            settings = args[++i];
        } else if (!arg.starts_with('-') && !file) {
            file = arg;
        } else {
            return false;
        }
    }
    // The settings name where the files are looked for, and only there.
    if (!file || (settings && !files)) return false;
    fileName = *file;
    if (files) settingsName = settings ? *settings : std::string("opcje.dat");
    return true;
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
    if (!ReadScript(fileName, script, failure, levels, TLevelsKept::Text,
                    [&](std::string_view piece) { levelsText.emplace_back(piece); })) {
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

// The arguments of normalise after its name: PLIK [WYNIK], or PLIK with --diff before or
// after it (and no WYNIK: --diff writes nothing). False for anything else.
bool NormaliseArguments(const std::vector<std::string>& args, std::string& fileName,
                        std::optional<std::string>& outName, bool& diff) {
    std::vector<std::string> names;
    diff = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--diff" && !diff)
            diff = true;
        else if (!arg.starts_with('-') && names.size() < 2)
            names.push_back(arg);
        else
            return false;
    }
    if (names.empty() || (diff && names.size() > 1)) return false;
    fileName = names[0];
    if (names.size() == 2) outName = names[1];
    return true;
}

// What normalise would change in the file, as a unified diff of its lines (as the reader
// splits them) against the text normalise writes; nothing is written. Exit 0 when nothing
// would change, 1 when something would, 2 when the file cannot be read as a script or the
// diff cannot be written, as diff tools tell trouble.
int NormaliseDiff(const std::string& fileName, std::ostream& out, std::ostream& err) {
    TScript script;
    ReadFailure failure;
    std::size_t levels = 0;
    // The file's bytes and the text normalise would write, each held once: the levels' text
    // as the read makes it, then the rest of the script put before it.
    std::string onDisk, normalised;
    if (!ReadScript(
            fileName, script, failure, levels, TLevelsKept::Text,
            [&](std::string_view piece) {
                if (normalised.empty()) normalised.reserve(onDisk.size() + (1 << 16));
                normalised += piece;
            },
            &onDisk)) {
        Report(err, fileName, failure);
        return 2;
    }
    std::string head;
    script.WriteText([&](std::string_view piece) { head += piece; });
    normalised.insert(0, head);
    if (normalised == onDisk) return 0;

    const std::string diff =
        UnifiedDiff(onDisk, normalised, fileName, fileName + " (znormalizowany)");
    if (diff.empty()) {
        // The same lines, other bytes: the line ends, or what a NUL cut off (the reader
        // stops at a NUL).
        const std::string name = FileNameText(fileName);
        const auto nul = onDisk.find('\0');
        const bool cut = nul != std::string::npos;
        if (cut)
            out << name << ": zniknie wszystko od znaku NUL do końca pliku ("
                << Counted(onDisk.size() - nul, "bajt", "bajty", "bajtów") << ")\n";
        if (std::string_view(onDisk).substr(0, nul) != normalised)
            out << name << (cut ? ": zmienią się też" : ": zmienią się tylko")
                << " końce wierszy (normalise pisze CR LF po każdym wierszu)\n";
    } else {
        out.write(diff.data(), static_cast<std::streamsize>(diff.size()));
    }
    out.flush();
    if (!out) {
        err << "Nie można zapisać na standardowe wyjście\n";
        return 2;
    }
    return 1;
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
    if (!args.empty() && args[0] == "check") {
        std::string fileName;
        std::optional<std::string> settingsName;
        if (CheckArguments(args, fileName, settingsName))
            return Check(fileName, settingsName ? &*settingsName : nullptr, out, err);
        err << Usage;
        return 2;
    }
    if (!args.empty() && args[0] == "normalise") {
        std::string fileName;
        std::optional<std::string> outName;
        bool diff = false;
        if (NormaliseArguments(args, fileName, outName, diff))
            return diff ? NormaliseDiff(fileName, out, err)
                        : Normalise(fileName, outName ? &*outName : nullptr, out, err);
    }
    err << Usage;
    return 2;
}
