#include "DaroScript.h"

#include <ostream>
#include <string_view>
#include <vector>

#include "Codecs.h"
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
