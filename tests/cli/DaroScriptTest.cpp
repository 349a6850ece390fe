#include "DaroScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile  // windows.h names its ReplaceFileA so; ours is meant
#else
#include <sys/wait.h>
#endif

#include "Codecs.h"
#include "FileSystem.h"
#include "Paths.h"
#include "TOpcje.h"
#include "LineList.h"
#include "TScript.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

Result RunTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunDaroScript(args, out, err);
    return {code, out.str(), err.str()};
}

#ifdef _WIN32
// One argument quoted as the C runtime splits a command line: backslashes count only
// before a quote.
std::wstring QuoteArgument(const std::wstring& arg) {
    std::wstring q = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        q.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        q += c;
    }
    q.append(2 * backslashes, L'\\');
    return q + L"\"";
}

// Runs the built program with the given handles as its standard output and error, in the
// given folder (this one when empty); gives its exit code.
int RunWithHandles(const std::vector<std::string>& args, HANDLE out, HANDLE err,
                   const std::string& folder = "") {
    std::wstring command = QuoteArgument(fs::path(DARO_SCRIPT_EXE).wstring());
    for (const auto& a : args) {
        // Arguments are the ANSI code page's bytes, as the program's own argv holds them.
        std::wstring wide(a.size(), L'\0');
        wide.resize(static_cast<std::size_t>(MultiByteToWideChar(
            CP_ACP, 0, a.data(), static_cast<int>(a.size()), wide.data(), static_cast<int>(wide.size()))));
        command += L' ' + QuoteArgument(wide);
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    const std::wstring cwd = fs::path(folder).wstring();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folder.empty() ? nullptr : cwd.c_str(), &si, &pi)) {
        ADD_FAILURE() << "cannot start " << DARO_SCRIPT_EXE;
        return -1;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

HANDLE InheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return CreateFileW(fs::path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs the built program itself, its two streams caught in files of `dir`, in `folder`
// (this one when empty).
Result RunProgram(const TempDir& dir, const std::vector<std::string>& args,
                  const std::string& folder = "") {
    const std::string outFile = dir.File("stdout.bin");
    const std::string errFile = dir.File("stderr.bin");
    const HANDLE out = InheritableFile(outFile);
    const HANDLE err = InheritableFile(errFile);
    Result r;
    r.code = RunWithHandles(args, out, err, folder);
    CloseHandle(out);
    CloseHandle(err);
    r.out = TempDir::Read(outFile);
    r.err = TempDir::Read(errFile);
    return r;
}
#else
std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the built program itself, its two streams caught in files of `dir` (standard output
// in `stdoutTarget` when given), in `folder` (this one when empty).
Result RunProgram(const TempDir& dir, const std::vector<std::string>& args,
                  const std::string& stdoutTarget = "", const std::string& folder = "") {
    const std::string outFile = stdoutTarget.empty() ? dir.File("stdout.bin") : stdoutTarget;
    const std::string errFile = dir.File("stderr.bin");
    std::string command = folder.empty() ? "" : "cd " + ShellQuote(folder) + " && ";
    command += ShellQuote(DARO_SCRIPT_EXE);
    for (const auto& a : args) command += ' ' + ShellQuote(a);
    command += " >" + ShellQuote(outFile) + " 2>" + ShellQuote(errFile);
    const int status = std::system(command.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (stdoutTarget.empty()) r.out = TempDir::Read(outFile);
    r.err = TempDir::Read(errFile);
    return r;
}
#endif

std::string UsageText() { return RunTool({"--help"}).out; }

// A plain valid script with the given numbers of levels and languages.
std::string MakeScript(int levels, int languages) {
    std::string s = "[Language]\r\n";
    for (int i = 0; i < languages; ++i)
        s += "File=\t" + std::to_string(i) + ",lang" + std::to_string(i) + ".txt\r\n";
    s += "[Options]\r\n[Title]\r\n";
    for (int i = 0; i < levels; ++i)
        s += "[Level]\r\nName=\tL" + std::to_string(i) + "\r\nLevel=\tdata\\l" +
             std::to_string(i) + ",1\r\n";
    return s;
}

// A hand-written script with comments, lower-case keys, values the reader cuts or wraps,
// the older option key, language names in mixed case and a level name in code page 1250.
const std::string Messy =
    "; Skrypt testowy\r\n"
    "[PSXExtensions]\r\n"
    "Level=.PSXX\r\n"
    "[PCExtensions]\n"
    "FMV= .BIK \n"
    "\n"
    "[Language]\r\n"
    "File=\t0,english.txt\r\n"
    "; a comment among the languages\r\n"
    "file= 2, Polski.TXT\r\n"
    "[Options]\r\n"
    "LoadSave=ENABLED\r\n"
    "AnyLevel=ENABLED\r\n"
    "FlyCheat=enabled\r\n"
    "[Title]\r\n"
    "LoadCamera=0.1,1E-7,123456789012345678,47042,-346.5,41382,28\r\n"
    "Level=data\\title,104\r\n"
    "[Level]\r\n"
    "Name=\tMiasto \xB9\xEA\r\n"
    "Legend=\tNa dachach\r\n"
    "Horizon=\tENABLED\r\n"
    "Mirror=\t12345678901234\r\n"
    "LoadCamera=\t1.5,2,3,4,5,6,7\r\n"
    "layer1=300,2,3,4\r\n"
    "Key=\t1,Klucz,abc\r\n"
    "Puzzle=\t2,Gold, def\r\n"
    "PuzzleCombo=\t3,1,Half,0123456789012345678901234567890123456789xyz\r\n"
    "Level=\tdata\\miasto,7\r\n"
    "\r\n"
    "[level]\r"
    "name=Castle\r"
    "level=data\\castle,65543\r"
    "[Notes]\r\n"
    "Level=data\\notes,9\r\n";

// Every LF is preceded by a CR and every CR followed by a LF, and the text ends with both.
void ExpectCrLfOnly(const std::string& text) {
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "lone LF at " << i;
        } else if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "lone CR at " << i;
        }
    }
}

void ExpectOneLine(const std::string& text) {
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
}

std::string Generated(const std::string& file) {
    TScript script(file);
    TLines lines;
    script.BuildText(lines);
    return JoinLines(lines);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// --- check ----------------------------------------------------------------------------

TEST(DaroScriptCheck, SummaryCountsLevelsAndLanguagesInPolish) {
    struct Case {
        int levels, languages;
        const char* levelText;
        const char* languageText;
    };
    const Case cases[] = {
        {1, 1, "1 plansza", "1 język"},     {2, 3, "2 plansze", "3 języki"},
        {5, 5, "5 plansz", "5 języków"},    {22, 0, "22 plansze", "0 języków"},
        {12, 22, "12 plansz", "22 języki"}, {112, 14, "112 plansz", "14 języków"},
        {104, 13, "104 plansze", "13 języków"}, {21, 101, "21 plansz", "101 języków"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels, " + std::to_string(c.languages) + " languages");
        const auto file = dir.Write("s.txt", MakeScript(c.levels, c.languages));
        const auto r = RunTool({"check", file});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, "");
        ExpectOneLine(r.out);
        EXPECT_EQ(r.out.rfind(file + ": ", 0), 0u) << r.out;
        EXPECT_TRUE(Contains(r.out, " " + std::string(c.levelText) + ", ")) << r.out;
        EXPECT_TRUE(Contains(r.out, " " + std::string(c.languageText) + "\n")) << r.out;
    }
}

TEST(DaroScriptCheck, FileWithoutTheFourHeadersIsNotAScript) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"no title header", "[Options]\r\n[Language]\r\n[Level]\r\n"},
        {"header with a trailing blank", "[Title]\r\n[Options]\r\n[Language]\r\n[Level] \r\n"},
        {"header with a comment", "[Title]\r\n[Options] ; x\r\n[Language]\r\n[Level]\r\n"},
        {"header with a leading blank", "[Title]\r\n[Options]\r\n [Language]\r\n[Level]\r\n"},
    };
    TempDir dir;
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const auto file = dir.Write("s.txt", text);
        for (const char* verb : {"check", "normalise"}) {
            const auto r = RunTool({verb, file});
            EXPECT_EQ(r.code, 1) << verb;
            EXPECT_EQ(r.out, "") << verb;
            EXPECT_EQ(r.err, file + ": Nieprawidłowy plik skryptu !\n") << verb;
        }
    }
}

TEST(DaroScriptCheck, FileThatCannotBeOpened) {
    TempDir dir;
    fs::create_directory(dir.File("folder"));
    for (const auto& file : {dir.File("brak.txt"), dir.File("folder")}) {
        SCOPED_TRACE(file);
        for (const char* verb : {"check", "normalise"}) {
            const auto r = RunTool({verb, file});
            EXPECT_EQ(r.code, 1) << verb;
            EXPECT_EQ(r.out, "") << verb;
            ExpectOneLine(r.err);
            EXPECT_TRUE(Contains(r.err, "Cannot open file " + file)) << r.err;
        }
    }
}

// A failing line is named as FILE:LINE, counted from 1 with the reader's own line breaks,
// and its text reaches the terminal as UTF-8.
TEST(DaroScriptCheck, ConversionErrorNamesItsLine) {
    const std::string head = "[Title]\r\n[Options]\r\n[Language]\r\n";  // lines 1 to 3
    const std::string two = "[Level]\r\nName=\tA\r\nLevel=\tdata\\a,1\r\n"
                            "[Level]\r\nName=\tB\r\nLevel=\tdata\\b,2\r\n";  // lines 4 to 9
    struct Case {
        const char* name;
        std::string text;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"language number", "[Title]\r\n[Options]\r\n[Language]\r\nFile=\t0,english.txt\r\nFile=abc\r\n[Level]\r\n",
         5, "'abc' is not a valid integer value"},
        {"track with a trailing blank in the third level",
         head + two + "[Level]\r\nName=\tC\r\nLevel=\tdata\\c,7 \r\n", 12, "'7 ' is not a valid integer value"},
        {"level without a track", head + two + "[Level]\r\nLevel=\tdata\\city\r\n", 11,
         "'data\\city' is not a valid integer value"},
        {"camera field", head + "[Level]\r\n\r\nLoadCamera=\t1,2,zz,4,5,6,7\r\n", 6,
         "'zz' is not a valid floating point value"},
        {"item number", head + two + "Puzzle=\tx,Gold,abc\r\n", 10, "'x' is not a valid integer value"},
        {"combination second number", head + "[Level]\r\nPuzzleCombo=\t1,y,Half,abc\r\n", 5,
         "'y' is not a valid integer value"},
        {"title track", "[Options]\r\n[Title]\r\nLevel=data\\title,t\r\n[Language]\r\n[Level]\r\n", 3,
         "'t' is not a valid integer value"},
        {"mixed line ends", "[Title]\n[Options]\r[Language]\r\n\r\n[Level]\rName=A\n\nLevel=data\\a,q\r\n", 8,
         "'q' is not a valid integer value"},
        {"code page 1250 text", head + "[Level]\r\nLoadCamera=\t1,2,\xB3\xF3" "d\x9F,4,5,6,7\r\n", 5,
         "'łódź' is not a valid floating point value"},
        {"code page 1250 track", head + "[Level]\r\nLevel=\tdata\\a,7\xB9\r\n", 5,
         "'7ą' is not a valid integer value"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.Write("s.txt", c.text);
        for (const char* verb : {"check", "normalise"}) {
            const auto r = RunTool({verb, file});
            EXPECT_EQ(r.code, 1) << verb;
            EXPECT_EQ(r.out, "") << verb;
            EXPECT_EQ(r.err, file + ":" + std::to_string(c.line) + ": " + c.message + "\n") << verb;
        }
    }
}

TEST(DaroScriptCheck, Cp1250ToUtf8) {
    EXPECT_EQ(Cp1250ToUtf8("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"), "ĄĆĘŁŃÓŚŹŻ");
    EXPECT_EQ(Cp1250ToUtf8("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF"), "ąćęłńóśźż");
    EXPECT_EQ(Cp1250ToUtf8("a\x80" "b\x84\x96\xA0"), "a€b„–\xC2\xA0");
    // Bytes the code page leaves unused become the replacement character.
    EXPECT_EQ(Cp1250ToUtf8("\x81\x98x"), "\xEF\xBF\xBD\xEF\xBF\xBDx");
    EXPECT_EQ(Cp1250ToUtf8("plain ASCII, 0-9 [Level]"), "plain ASCII, 0-9 [Level]");
}

// --- normalise ------------------------------------------------------------------------

TEST(DaroScriptNormalise, StandardOutputIsTheGeneratedTextWithCrLf) {
    TempDir dir;
    const auto file = dir.Write("messy.txt", Messy);
    const auto r = RunTool({"normalise", file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, Generated(file));
    ExpectCrLfOnly(r.out);

    EXPECT_EQ(r.out.rfind(";**************************************\r\n;\r\n;  Script version 1.0\r\n;  \r\n", 0), 0u);
    const char* lines[] = {
        "\r\n[PSXExtensions]\r\nLevel=\t.PSX\r\nCut=\t.CUT\r\nFMV=\t.FMV\r\n\r\n",
        "\r\n[PCExtensions]\r\nLevel=\t.RE4\r\nCut=\t.RE4\r\nFMV=\t.BIK\r\n\r\n",
        "\r\n[Language]\r\nFile=\t0,english.txt\r\nFile=\t2, Polski.TXT\r\n\r\n",
        "\r\nLoadSave=\tENABLED\r\nTitle=\tENABLED\r\nPlayAnyLevel=\tENABLED\r\nInputTimeout=\t18000\r\n"
        "FlyCheat=\tDISABLED\r\nSecurity=\t$55\r\nDemoDisc=\tDISABLED\r\n;---",
        "\r\n[Title]\r\n\r\nLoadCamera=\t0.1,1E-7,1.23456789012346E17,47042,-346.5,41382,28\r\n"
        "Level=\tdata\\title,104\r\n\r\n",
        // The level name keeps its code page 1250 bytes.
        "\r\n[Level]\r\nName=\tMiasto \xB9\xEA\r\nLegend=\tNa dachach\r\nHorizon=\tENABLED\r\n"
        "Mirror=\t1234567890\r\nLoadCamera=\t1.5,2,3,4,5,6,7\r\nLayer1=\t44,2,3,4\r\n"
        "Puzzle=\t2,Gold,def\r\nKey=\t1,Klucz,abc\r\n"
        "PuzzleCombo=\t3,1,Half,0123456789012345678901234567890123456789\r\n"
        "Level=\tdata\\miasto,7\r\n\r\n",
        // The section after the last level belongs to no level.
        "\r\n[Level]\r\nName=\tCastle\r\nHorizon=\tDISABLED\r\n",
        "\r\nLevel=\tdata\\castle,7\r\n\r\n",
    };
    for (const char* part : lines) EXPECT_TRUE(Contains(r.out, part)) << part;
    EXPECT_TRUE(r.out.ends_with("\r\nLevel=\tdata\\castle,7\r\n\r\n"));
    EXPECT_FALSE(Contains(r.out, "notes"));
}

TEST(DaroScriptNormalise, WritesTheFileNamedOut) {
    TempDir dir;
    const auto file = dir.Write("messy.txt", Messy);
    const std::string expected = Generated(file);

    const auto fresh = dir.File("nowy.txt");
    const auto old = dir.Write("stary.txt", std::string(100000, 'x'));
    for (const auto& out : {fresh, old}) {
        SCOPED_TRACE(out);
        const auto r = RunTool({"normalise", file, out});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(TempDir::Read(out), expected);
    }
    EXPECT_EQ(TempDir::Read(file), Messy);

    // OUT may be the file being read.
    const auto r = RunTool({"normalise", file, file});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(TempDir::Read(file), expected);

    // Nothing but the three files is left in the folder.
    int count = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++count;
    EXPECT_EQ(count, 3);
}

TEST(DaroScriptNormalise, OwnOutputNormalisesToTheSameBytes) {
    TempDir dir;
    const std::string inputs[] = {Messy, MakeScript(3, 12)};
    for (const auto& input : inputs) {
        const auto file = dir.Write("in.txt", input);
        const auto once = dir.File("once.txt"), twice = dir.File("twice.txt");
        ASSERT_EQ(RunTool({"normalise", file, once}).code, 0);
        ASSERT_EQ(RunTool({"normalise", once, twice}).code, 0);
        EXPECT_EQ(TempDir::Read(twice), TempDir::Read(once));
    }
}

TEST(DaroScriptNormalise, FailedReadLeavesOutUntouched) {
    TempDir dir;
    const std::pair<const char*, std::string> cases[] = {
        {"no headers", dir.Write("plain.txt", "[Title]\r\n[Level]\r\nName=A\r\n")},
        {"conversion error",
         dir.Write("bad.txt", "[Title]\r\n[Options]\r\n[Language]\r\n[Level]\r\nLevel=\tdata\\a,x\r\n")},
        {"missing file", dir.File("brak.txt")},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        const auto out = dir.Write("out.txt", "stara treść\r\n");
        auto r = RunTool({"normalise", file, out});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        ExpectOneLine(r.err);
        EXPECT_EQ(TempDir::Read(out), "stara treść\r\n");

        const auto absent = dir.File("nie-ma.txt");
        r = RunTool({"normalise", file, absent});
        EXPECT_EQ(r.code, 1);
        EXPECT_FALSE(fs::exists(absent));
    }
}

TEST(DaroScriptNormalise, OutThatCannotBeWritten) {
    TempDir dir;
    const auto file = dir.Write("s.txt", MakeScript(1, 1));
    const auto folder = dir.File("folder");
    fs::create_directory(folder);
    for (const auto& out : {dir.File("brak/out.txt"), folder}) {
        SCOPED_TRACE(out);
        const auto r = RunTool({"normalise", file, out});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        ExpectOneLine(r.err);
        EXPECT_TRUE(Contains(r.err, out)) << r.err;
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    // No temporary file is left beside the target.
    int count = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++count;
    EXPECT_EQ(count, 2);

    // Standard output that refuses the text.
    std::ostream refusing(nullptr);
    std::ostringstream err;
    EXPECT_EQ(RunDaroScript({"normalise", file}, refusing, err), 1);
    ExpectOneLine(err.str());
}

// --- usage ----------------------------------------------------------------------------

TEST(DaroScriptUsage, WrongCallsExitTwoWithTheUsageOnStandardError) {
    const std::string usage = UsageText();
    ASSERT_TRUE(Contains(usage, "daro-script check")) << usage;
    ASSERT_TRUE(Contains(usage, "daro-script normalise")) << usage;

    const std::vector<std::string> cases[] = {
        {},
        {"check"},
        {"normalise"},
        {"check", "a.txt", "b.txt"},
        {"normalise", "a.txt", "b.txt", "c.txt"},
        {"verify", "a.txt"},
        {""},
        {"--help", "check"},
        {"--version", "check"},
        {"--verbose"},
        {"-v"},
        {"check", "--quiet"},
        {"check", "-"},
        {"normalise", "a.txt", "--stdout"},
        {"--verbose", "check", "a.txt"},
        {"check", "--files"},
        {"check", "--files", "--files", "a.txt"},
        {"check", "--files", "a.txt", "b.txt"},
        {"check", "--settings", "o.dat", "a.txt"},  // settings for no files
        {"check", "--files", "--settings", "a.txt"},
        {"check", "--files", "--settings", "-o", "a.txt"},
        {"check", "--files", "--settings", "o.dat", "--settings", "p.dat", "a.txt"},
        {"check", "--user-settings", "a.txt"},  // the menu's settings for no files
        {"check", "--files", "--user-settings", "--settings", "o.dat", "a.txt"},
        {"check", "--files=yes", "a.txt"},
        {"normalise", "--files", "a.txt"},
        {"normalise", "--diff"},
        {"normalise", "--diff", "--diff", "a.txt"},
        {"normalise", "--diff", "a.txt", "b.txt"},  // --diff writes nothing
        {"normalise", "a.txt", "--diff", "b.txt"},
        {"normalise", "a.txt", "b.txt", "--diff"},
        {"normalise", "--diff=yes", "a.txt"},
        {"check", "--diff", "a.txt"},
        {"--diff", "normalise", "a.txt"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        const auto r = RunTool(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, usage);
    }

    const auto help = RunTool({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(Contains(usage, "--version")) << usage;
}

TEST(DaroScriptUsage, VersionIsTheProjects) {
    const auto r = RunTool({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, std::string("daro-script ") + DARO_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

// --- the program itself ---------------------------------------------------------------

TEST(DaroScriptProgram, ExitCodesAndStreams) {
    TempDir dir;
    const auto good = dir.Write("good.txt", Messy);
    const auto noHeaders = dir.Write("plain.txt", "[Level]\r\nName=A\r\n");
    const auto badLine =
        dir.Write("bad.txt", "[Title]\r\n[Options]\r\n[Language]\r\n[Level]\r\nLevel=\tdata\\a,7\xB9\r\n");
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"check", good}, 0},
        {{"normalise", good}, 0},
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"check", noHeaders}, 1},
        {{"normalise", badLine}, 1},
        {{"check", dir.File("brak.txt")}, 1},
        {{}, 2},
        {{"normalise", good, "b", "c"}, 2},
        {{"check", "--force", good}, 2},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        const auto program = RunProgram(dir, c.args);
        const auto inProcess = RunTool(c.args);
        EXPECT_EQ(program.code, c.code);
        EXPECT_EQ(inProcess.code, c.code);
        EXPECT_EQ(program.out, inProcess.out);
        EXPECT_EQ(program.err, inProcess.err);
        EXPECT_EQ(program.out.empty(), c.code != 0);
        EXPECT_EQ(program.err.empty(), c.code == 0);
    }

    EXPECT_EQ(RunProgram(dir, {"normalise", good}).out, Generated(good));
    EXPECT_EQ(RunProgram(dir, {"check", noHeaders}).err, noHeaders + ": Nieprawidłowy plik skryptu !\n");
    EXPECT_EQ(RunProgram(dir, {"check", badLine}).err,
              badLine + ":5: '7ą' is not a valid integer value\n");
}

// Standard output that takes no byte: a full device, or a pipe nobody reads. Normalise
// fails as a write fails; its --diff, as diff tools do, as trouble.
TEST(DaroScriptProgram, RefusingStandardOutputFailsTheNormalise) {
    TempDir dir;
    const auto good = dir.Write("good.txt", Messy);
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"normalise", good}, 1},
        {{"normalise", "--diff", good}, 2},
    };
    for (const auto& [args, code] : cases) {
        SCOPED_TRACE(args[1]);
#ifdef _WIN32
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &sa, 0));
        CloseHandle(readEnd);
        const auto errFile = dir.File("stderr.bin");
        const HANDLE err = InheritableFile(errFile);
        Result r;
        r.code = RunWithHandles(args, writeEnd, err);
        CloseHandle(writeEnd);
        CloseHandle(err);
        r.err = TempDir::Read(errFile);
#else
        if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
        const auto r = RunProgram(dir, args, "/dev/full");
#endif
        EXPECT_EQ(r.code, code);
        ExpectOneLine(r.err);
    }
}

// Standard output carries the script's bytes exactly: CR LF stays CR LF (no CR is added
// before a LF, as a text-mode stream would), and the code page 1250 letters pass as they are.
TEST(DaroScriptProgram, NormaliseToStandardOutputGivesTheExactBytes) {
    TempDir dir;
    const auto file = dir.Write("s.txt",
                                "[Title]\r\n[Options]\r\n[Language]\r\nFile=\t0,polski.txt\r\n"
                                "[Level]\nName=\t\xA3\xF3" "d\x9F\n");
    const auto r = RunProgram(dir, {"normalise", file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(Contains(r.out, "\r\n[Language]\r\nFile=\t0,polski.txt\r\n")) << r.out;
    EXPECT_TRUE(r.out.ends_with(
        "\r\n; Levels\r\n;--------------------------------------\r\n\r\n"
        "[Level]\r\nName=\t\xA3\xF3" "d\x9F\r\nHorizon=\tDISABLED\r\n"
        "LoadCamera=\t0,0,0,0,0,0,0\r\nLayer1=\t10,10,255,20\r\nLevel=\tdata\\level,0\r\n\r\n"))
        << r.out;
    ExpectCrLfOnly(r.out);
    EXPECT_EQ(r.out, Generated(file));
}

// Messages name files as the user sees them: a name in the ANSI code page reaches the
// terminal as UTF-8 on Windows; elsewhere a name's bytes pass unchanged.
TEST(DaroScriptProgram, FileNamesInMessagesAreText) {
    TempDir dir;
    const std::string name = "brak\x9C.txt";
#ifdef _WIN32
    std::string shown;
    switch (GetACP()) {
        case 1250: shown = "brak\u015B.txt"; break;
        case 1252: shown = "brak\u0153.txt"; break;
        default: GTEST_SKIP() << "no letter for the ANSI code page " << GetACP();
    }
#else
    const std::string shown = name;
#endif
    // Joined by hand: the folder's name is plain ASCII, the file's is not.
    const std::string folder = dir.Path().string() + static_cast<char>(fs::path::preferred_separator);
    const std::string file = folder + name;
    const std::string fileShown = folder + shown;
    EXPECT_EQ(FileNameText(file), fileShown);
    const auto r = RunProgram(dir, {"check", file});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, fileShown + ": Cannot open file " + fileShown + "\n");

    ReplaceFile(file, MakeScript(1, 1));
    EXPECT_EQ(RunProgram(dir, {"check", file}).out,
              fileShown + ": skrypt poprawny, 1 plansza, 1 język\n");
}

// --- check --files ---------------------------------------------------------------------

// The program run in `folder`, where a settings file of the default name is looked for.
Result RunProgramIn(const TempDir& dir, const std::string& folder, const std::vector<std::string>& args) {
#ifdef _WIN32
    return RunProgram(dir, args, folder);
#else
    return RunProgram(dir, args, "", folder);
#endif
}

// A short WAV file of 8-bit samples, as any build's probe plays it.
std::string TinyWav() {
    return std::string("RIFF\x2C\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00"
                       "\x40\x1F\x00\x00\x40\x1F\x00\x00\x01\x00\x08\x00" "data\x08\x00\x00\x00",
                       44) +
           std::string(8, '\x80');
}

// An editor folder with two levels, an audio folder with one track and a folder in the
// place of another, a scripts folder with one language, and settings that name them.
class FilesFixture {
public:
    FilesFixture() {
        for (const char* folder : {"edytor/data", "audio/009.wav", "skrypty", "tu"})
            fs::create_directories(dir.Path() / folder);
        dir.Write("edytor/data/title.RE4", "x");
        dir.Write("edytor/data/alfa.RE4", "x");
        dir.Write("audio/104.wav", TinyWav());
        dir.Write("skrypty/english.txt", "x");
        settings = WriteSettings("opcje.dat", dir.File("edytor"), dir.File("audio"), dir.File("skrypty"));
    }

    std::string WriteSettings(const std::string& name, const std::string& editor,
                              const std::string& audio, const std::string& scripts) const {
        TOpcje o(dir.File(name), TOpcje::Deferred{});
        o.EditorDir = editor;
        o.AudioDir = audio;
        o.ScriptDir = scripts;
        o.Save();
        return o.FileName;
    }

    // A path below the fixture with the platform's separators.
    std::string Path(const std::string& first, const std::string& rest) const {
        std::string path = JoinPath(dir.File(first), rest);
        for (auto& c : path)
            if (c == '/') c = PathSeparator;
        return path;
    }

    TempDir dir;
    std::string settings;
};

const std::string FilesHead =
    "[Language]\r\n"               // 1
    "File=\t0,english.txt\r\n"     // 2
    "[Options]\r\n"                // 3
    "[Title]\r\n"                  // 4
    "Level=data\\title,104\r\n"    // 5
    "[Level]\r\n"                  // 6
    "Name=\tAlfa\r\n"              // 7
    "Level=\tdata\\alfa,104\r\n";  // 8

// One line on standard error for each problem, FILE:LINE: what names the file: the path:
// what is wrong, in UTF-8; exit 1 with any problem, 0 with the summary when every file is
// there. The options stand before or after the script's name.
TEST(DaroScriptFiles, ProblemLinesAndExitCodes) {
    FilesFixture f;
    const auto whole = f.dir.Write("whole.txt", FilesHead);
    const auto broken = f.dir.Write("broken.txt", FilesHead +
                                                      "[Level]\r\n"                  // 9
                                                      "Name=\tBeta \xB9\r\n"         // 10
                                                      "Level=\tdata\\beta,104\r\n"   // 11
                                                      "[Level]\r\n"                  // 12
                                                      "Level=\tdata\\alfa,9\r\n");   // 13
    const auto noAudio = f.WriteSettings("bez-audio.dat", f.dir.File("edytor"), "", f.dir.File("skrypty"));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string out, err;
    };
    const Case cases[] = {
        {"every file there", {"check", "--files", "--settings", f.settings, whole}, 0,
         whole + ": skrypt poprawny, 1 plansza, 1 język, wszystkie pliki na miejscu\n", ""},
        {"without --files the files are not looked at", {"check", broken}, 0,
         broken + ": skrypt poprawny, 3 plansze, 1 język\n", ""},
        {"a missing level file and a folder in a track's place, options after the name",
         {"check", broken, "--settings", f.settings, "--files"}, 1, "",
         broken + ":11: Plansza 2: Beta ą: " + f.Path("edytor", "data/beta.RE4") + ": brak pliku\n" +
             broken + ":13: Plansza 3: Level: " + f.Path("audio", "009.wav") + ": nie można odczytać pliku\n"},
        {"a directory not set is named with the settings file",
         {"check", "--settings", noAudio, "--files", whole}, 1, "",
         whole + ": " + noAudio + ": katalog Edytor\\Audio nie jest ustawiony\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = RunProgram(f.dir, c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// Without --settings the settings are opcje.dat in the current folder.
TEST(DaroScriptFiles, SettingsOfTheCurrentFolder) {
    FilesFixture f;
    const auto script = f.dir.Write("s.txt", FilesHead + "[Level]\r\nLevel=\tdata\\beta,104\r\n");
    const std::string here = f.dir.File("tu");
    f.WriteSettings("tu/opcje.dat", f.dir.File("edytor"), f.dir.File("audio"), f.dir.File("skrypty"));
    const auto r = RunProgramIn(f.dir, here, {"check", "--files", script});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, script + ":10: Plansza 2: Level: " + f.Path("edytor", "data/beta.RE4") + ": brak pliku\n");
}

// With --user-settings, the settings of the editor started from the desktop's menu: in the
// user's data folder, whatever the current folder.
TEST(DaroScriptFiles, SettingsOfTheEditorStartedFromTheMenu) {
    FilesFixture f;
    const auto script = f.dir.Write("s.txt", FilesHead + "[Level]\r\nLevel=\tdata\\beta,104\r\n");
    std::filesystem::create_directories(std::filesystem::path(f.dir.File("dane")) / "daro-editor");
    f.WriteSettings("dane/daro-editor/opcje.dat", f.dir.File("edytor"), f.dir.File("audio"), f.dir.File("skrypty"));
#ifdef _WIN32
    const char* variable = "APPDATA";
#else
    const char* variable = "XDG_DATA_HOME";
#endif
    const char* was = std::getenv(variable);
    const std::string old = was ? was : "";
    const auto set = [variable](const std::string& value) {
#ifdef _WIN32
        _putenv_s(variable, value.c_str());
#else
        setenv(variable, value.c_str(), 1);
#endif
    };
    set(f.dir.File("dane"));
    const auto r = RunProgramIn(f.dir, f.dir.File("edytor"), {"check", "--user-settings", script, "--files"});
    set(old);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, script + ":10: Plansza 2: Level: " + f.Path("edytor", "data/beta.RE4") + ": brak pliku\n");
}

// Settings that cannot be read are told, and nothing is checked: exit 2, as for a wrong
// call, since the script itself was never looked at. A script that cannot be read is told
// as check tells it.
TEST(DaroScriptFiles, SettingsOrScriptThatCannotBeRead) {
    FilesFixture f;
    const auto script = f.dir.Write("s.txt", FilesHead);
    const auto folder = f.dir.File("tu");
    const auto shortFile = f.dir.Write("krotki.dat", std::string(300, '\0'));
    struct Case {
        const char* name;
        std::string folder;
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    const Case cases[] = {
        {"no settings file given", "", {"check", "--files", "--settings", f.dir.File("brak.dat"), script}, 2,
         f.dir.File("brak.dat") + ": brak pliku ustawień\n"},
        {"no opcje.dat in the current folder", folder, {"check", "--files", script}, 2,
         "opcje.dat: brak pliku ustawień\n"},
        {"a folder given for the settings", "", {"check", "--files", "--settings", folder, script}, 2,
         folder + ": nie można odczytać pliku ustawień\n"},
        {"settings cut short", "", {"check", "--files", "--settings", shortFile, script}, 2,
         shortFile + ": plik ustawień jest niepełny\n"},
        {"a script that is missing", "", {"check", "--files", "--settings", f.settings, f.dir.File("brak.txt")}, 1,
         f.dir.File("brak.txt") + ": Cannot open file " + f.dir.File("brak.txt") + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = RunProgramIn(f.dir, c.folder, c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

// --- normalise --diff -----------------------------------------------------------------

// A file of tests/fixtures, byte for byte: from DARO_FIXTURES as CTest sets it, or beside
// this source when the program is run by hand.
std::string FixtureFile(const std::string& name) {
    const char* folder = std::getenv("DARO_FIXTURES");
    const auto path =
        (folder ? fs::path(folder) : fs::path(__FILE__).parent_path().parent_path() / "fixtures") /
        name;
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    return TempDir::Read(path.string());
}

// A script kept by hand (the designer's comments, at the top and in a level, a blank line, a
// key the reader does not know, two keys in an order of their own, Polish letters): the diff
// kept beside it, byte for byte, whether --diff stands before or after the name. Nothing is
// written, and a normalised file shows no change.
TEST(DaroScriptDiff, ShowsWhatNormaliseWouldChangeAndWritesNothing) {
    TempDir dir;
    const std::string script = FixtureFile("normalise-diff/script.txt");
    const std::string expected = FixtureFile("normalise-diff/script.diff");
    ASSERT_TRUE(
        expected.starts_with("--- script.txt\n+++ script.txt (znormalizowany)\n@@ -1,4 +1,3 @@\n"));
    const std::string work = dir.File("praca");
    fs::create_directory(work);
    const std::string file = dir.Write("praca/script.txt", script);
    const auto written = fs::last_write_time(file);
    const std::vector<std::string> calls[] = {{"normalise", "--diff", "script.txt"},
                                              {"normalise", "script.txt", "--diff"}};
    for (const auto& args : calls) {
        SCOPED_TRACE(args[1]);
        const auto r = RunProgramIn(dir, work, args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(TempDir::Read(file), script);
    EXPECT_EQ(fs::last_write_time(file), written);
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 1);

    ASSERT_EQ(RunTool({"normalise", file, file}).code, 0);
    const std::string normalised = TempDir::Read(file);
    const auto r = RunProgramIn(dir, work, {"normalise", "--diff", "script.txt"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(TempDir::Read(file), normalised);
}

// Exit 2, as diff tools tell trouble, for a file that cannot be read as a script: the message
// as check gives it, the failing line named.
TEST(DaroScriptDiff, FileThatCannotBeReadAsAScript) {
    TempDir dir;
    fs::create_directory(dir.File("folder"));
    const struct {
        const char* name;
        std::string file, err;
    } cases[] = {
        {"missing", dir.File("brak.txt"), ": Cannot open file " + dir.File("brak.txt") + "\n"},
        {"a folder", dir.File("folder"), ": Cannot open file " + dir.File("folder") + "\n"},
        {"no headers", dir.Write("plain.txt", "[Level]\r\nName=A\r\n"),
         ": Nieprawidłowy plik skryptu !\n"},
        {"a value that is no number",
         dir.Write("bad.txt",
                   "[Title]\r\n[Options]\r\n[Language]\r\n[Level]\r\nLevel=\tdata\\a,7\xB9\r\n"),
         ":5: '7ą' is not a valid integer value\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = RunTool({"normalise", "--diff", c.file});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.file + c.err);
    }
}

// The same lines with other line ends, as the reader splits them: exit 1 and one line that
// says so, since a diff of lines cannot show it. What a NUL cuts off (the reader stops there)
// is told too.
TEST(DaroScriptDiff, ChangesOfLineEndsOnly) {
    TempDir dir;
    const std::string crLf = Generated(dir.Write("messy.txt", Messy));
    const auto replaced = [&](const std::string& by, bool last = true) {
        std::string text;
        for (std::size_t i = 0; i < crLf.size(); i += 2) {
            const std::size_t eol = crLf.find("\r\n", i);
            text += crLf.substr(i, eol - i);
            i = eol;
            text += eol + 2 < crLf.size() || last ? by : "\r";
        }
        return text;
    };
    std::string mixed = crLf;
    mixed.replace(mixed.find("\r\n[Language]\r\n"), 14, "\n[Language]\r");
    const std::string onlyEnds =
        ": zmienią się tylko końce wierszy (normalise pisze CR LF po każdym wierszu)";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> out;  // lines, each after the file's name
    } cases[] = {
        {"LF", replaced("\n"), {onlyEnds}},
        {"CR", replaced("\r"), {onlyEnds}},
        {"a lone CR after the last line", replaced("\r\n", false), {onlyEnds}},
        {"mixed", mixed, {onlyEnds}},
        {"a NUL after the text",
         crLf + '\0' + "\x9Cmieci\r\n",
         {": zniknie wszystko od znaku NUL do końca pliku (9 bajtów)"}},
        {"a NUL after LF line ends",
         replaced("\n") + '\0',
         {": zniknie wszystko od znaku NUL do końca pliku (1 bajt)",
          ": zmienią się też końce wierszy (normalise pisze CR LF po każdym wierszu)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.text, crLf);
        ASSERT_EQ(SplitLines(c.text), SplitLines(crLf));
        const auto file = dir.Write("s.txt", c.text);
        const auto r = RunTool({"normalise", "--diff", file});
        EXPECT_EQ(r.code, 1);
        std::string out;
        for (const auto& line : c.out) out += file + line + "\n";
        EXPECT_EQ(r.out, out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(TempDir::Read(file), c.text);
    }
}

}  // namespace
