// The line rules of every text file: splitting, joining, loading and saving.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "Errors.h"
#include "FileSystem.h"
#include "LineList.h"
#include "TempDir.h"

namespace fs = std::filesystem;

// --- SplitLines --------------------------------------------------------------------------

TEST(SplitLines, Table) {
    // The text is a std::string, so a row can hold a NUL inside it; name is only the trace shown
    // when that row fails.
    struct Case {
        std::string name;
        std::string text;
        TLines lines;
    };
    // A row with a NUL gives its length, since a std::string built from a bare literal would stop
    // at the NUL and the row would test nothing past it. In "a\r\0\nb" the CR has already ended
    // "a", and the NUL ends the text before the LF is seen, so one line comes out.
    const Case cases[] = {
        {"empty text", "", {}},
        {"CR LF alone", "\r\n", {""}},
        {"LF alone", "\n", {""}},
        {"CR alone", "\r", {""}},
        {"two CR LF", "\r\n\r\n", {"", ""}},
        {"one line, no end", "abc", {"abc"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR LF, last without end", "a\r\nb", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"blank lines kept", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
        {"trailing empty line", "a\r\n\r\n", {"a", ""}},
        {"leading empty line", "\r\na", {"", "a"}},
        {"NUL ends the text", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {"NUL first", std::string("\0abc", 4), {}},
        {"NUL after line end", std::string("a\r\n\0b", 5), {"a"}},
        {"NUL after CR", std::string("a\r\0\nb", 5), {"a"}},
        {"blanks and TABs kept", " a \t\r\n\tb ", {" a \t", "\tb "}},
        {"bytes above ASCII kept", "\xB9\xE6\r\n\x9C\xFF", {"\xB9\xE6", "\x9C\xFF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitLines(c.text), c.lines);
    }
}

// --- JoinLines ---------------------------------------------------------------------------

TEST(JoinLines, EveryLineEndsWithCrLf) {
    // No lines give no bytes, while one empty line gives one CR LF. This keeps the two lists apart
    // when the text is split again.
    EXPECT_EQ(JoinLines({}), "");
    EXPECT_EQ(JoinLines({""}), "\r\n");
    EXPECT_EQ(JoinLines({"a"}), "a\r\n");
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(JoinLines({"[Title]", "Level=\tdata\\title,104"}),
              "[Title]\r\nLevel=\tdata\\title,104\r\n");
}

// This holds only for lines free of CR, LF and NUL, as SplitLines would cut a line at the first
// two and end the text at the third.
TEST(JoinLines, SplitLinesUndoesIt) {
    const TLines lines = {"[Level]", "", "Name=\tCastle", " \t", "\xB9\xE6\xEA"};
    EXPECT_EQ(SplitLines(JoinLines(lines)), lines);
}

// --- LoadLines ---------------------------------------------------------------------------

TEST(LoadLines, MissingFileThrowsFileOpenError) {
    TempDir dir;
    const std::string name = dir.File("missing.txt");
    // The exception is caught by hand rather than with EXPECT_THROW because its message is checked
    // too: it must carry the name exactly as the caller gave it.
    try {
        LoadLines(name);
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_STREQ(e.what(), ("Cannot open file " + name).c_str());
    }
}

// On POSIX systems a folder can often be opened for reading, with only the read itself failing.
// The caller must still get the open error, with the same message as for a missing file.
TEST(LoadLines, FolderThrowsFileOpenError) {
    TempDir dir;
    const std::string name = dir.Path().string();
    try {
        LoadLines(name);
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_STREQ(e.what(), ("Cannot open file " + name).c_str());
    }
}

TEST(LoadLines, FollowsTheLineRules) {
    TempDir dir;
    // The NUL is at offset 25, so a length of 29 puts it and some bytes behind it into the file.
    // The lines before it end with CR LF, a lone CR and a lone LF in turn.
    const auto path = dir.Write("script.txt", std::string("[Title]\r\nLevel=a,1\rX\nlast\0junk", 29));
    EXPECT_EQ(LoadLines(path), (TLines{"[Title]", "Level=a,1", "X", "last"}));
    EXPECT_EQ(LoadLines(dir.Write("empty.txt", "")), TLines{});
}

// --- SaveLines ---------------------------------------------------------------------------

TEST(SaveLines, WritesEveryLineWithCrLf) {
    TempDir dir;
    const auto path = dir.File("out.txt");
    SaveLines(path, {"a", "", "b"});
    EXPECT_EQ(TempDir::Read(path), "a\r\n\r\nb\r\n");
    // The second save goes to the same path: an empty list must leave a file of no bytes, neither
    // the 8 bytes of the first save nor a missing file.
    SaveLines(path, {});
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(TempDir::Read(path), "");
}

TEST(SaveLines, RoundTripsThroughLoadLines) {
    TempDir dir;
    const auto path = dir.File("lang.txt");
    TLines lines;
    // Every byte value a line can hold, three times in a line of its own: 1 to 255 without CR and
    // LF makes 253 lines. Zero is left out because a NUL ends the text on loading. The counter is
    // an int, as a one-byte counter could never reach 256.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n') lines.push_back(std::string(3, static_cast<char>(b)));
    // An empty last line comes back only because it is written with a CR LF of its own.
    lines.push_back("");
    lines.push_back(" trailing blanks \t ");
    SaveLines(path, lines);
    EXPECT_EQ(LoadLines(path), lines);
    // The bytes on disk are compared too, so that a fault shared by saving and loading cannot
    // cancel itself out.
    EXPECT_EQ(TempDir::Read(path), JoinLines(lines));
}

// A large list is written in pieces: lines that end at, cross and outgrow a piece's end.
TEST(SaveLines, LargeListIsTheJoinedLines) {
    TempDir dir;
    const auto path = dir.File("large.txt");
    TLines lines;
    // Lengths run from 0 to 96 and start again, and the letter changes with each line, so a lost,
    // repeated or swapped stretch shows up in the comparison.
    for (std::size_t n = 0; lines.size() < 3000; ++n)
        lines.push_back(std::string(n % 97, 'a' + n % 26));
    lines.insert(lines.begin() + 1000, std::string(65534, 'x'));  // with its CR LF, a piece
    // At 200000 bytes this line is longer than three pieces of 65536 bytes (196608).
    lines.insert(lines.begin() + 2000, std::string(200000, 'y'));
    SaveLines(path, lines);
    EXPECT_EQ(TempDir::Read(path), JoinLines(lines));
}

// The new text has 7 bytes. Writing over the start of the old file without cutting it would leave
// 9993 of the old bytes behind them.
TEST(SaveLines, ReplacesALongerFileWhole) {
    TempDir dir;
    const auto path = dir.Write("out.txt", std::string(10000, 'x'));
    SaveLines(path, {"short"});
    EXPECT_EQ(TempDir::Read(path), "short\r\n");
}

TEST(SaveLines, MissingFolderThrowsAndCreatesNothing) {
    TempDir dir;
    const auto path = dir.File("no-such-folder/out.txt");
    EXPECT_THROW(SaveLines(path, {"a"}), EError);
    EXPECT_FALSE(fs::exists(dir.Path() / "no-such-folder"));
}

// --- ReplaceFile -------------------------------------------------------------------------

namespace {

// The names in the folder, sorted.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // directory_iterator gives its entries in no fixed order, so the comparisons with a written
    // list need the sort. It does not go into subfolders either.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ReplaceFile, RoundTripsEveryByte) {
    TempDir dir;
    // 768 bytes with NUL, CR and LF among them: a write in text mode, or one that stops at a NUL,
    // would change them.
    std::string bytes;
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    const auto path = dir.File("bin.dat");
    ReplaceFile(path, bytes);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_EQ(TempDir::Read(path), bytes);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"bin.dat"});  // no temp file left
}

TEST(ReplaceFile, OverwritesAnExistingFile) {
    TempDir dir;
    const auto path = dir.Write("f.txt", "old content that is longer");
    ReplaceFile(path, "new");
    EXPECT_EQ(TempDir::Read(path), "new");
    // Empty content is a valid replacement and must empty the file, not be taken as nothing to do.
    ReplaceFile(path, "");
    EXPECT_EQ(TempDir::Read(path), "");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"f.txt"});
}

TEST(ReplaceFileWith, WritesThePiecesInOrder) {
    TempDir dir;
    const auto path = dir.Write("f.txt", "old");
    // The writer is handed a function that takes the next piece. An empty piece adds nothing and
    // does not end the output, so "two" still follows "one,".
    ReplaceFileWith(path, [](const TBytesOut& out) {
        out("one,");
        out("");
        out("two");
    });
    EXPECT_EQ(TempDir::Read(path), "one,two");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"f.txt"});
}

// A writer that fails half way: the old file stays whole, no new file is left beside it.
TEST(ReplaceFileWith, FailingWriterLeavesTheOldFileWhole) {
    TempDir dir;
    const auto path = dir.Write("f.txt", "old content");
    // The writer's own exception must reach the caller, after the cleaning up.
    EXPECT_THROW(ReplaceFileWith(path,
                                 [](const TBytesOut& out) {
                                     out("half of the new");
                                     throw EInOutError("Disk read error");
                                 }),
                 EInOutError);
    EXPECT_EQ(TempDir::Read(path), "old content");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"f.txt"});
}

TEST(ReplaceFile, IntoAMissingFolderThrowsFileOpenError) {
    TempDir dir;
    const auto path = dir.File("missing/f.txt");
    try {
        ReplaceFile(path, "x");
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        // The message names the file the caller asked for, not the temporary file beside it.
        EXPECT_STREQ(e.what(), ("Cannot open file " + path).c_str());
    }
    EXPECT_TRUE(Names(dir.Path()).empty());
}

TEST(ReplaceFile, FailedReplaceLeavesTheTargetWholeAndNoTempFile) {
    // The target is an existing, non-empty folder: the new file is written beside it,
    // but the rename over it fails.
    TempDir dir;
    const auto target = dir.Path() / "target";
    fs::create_directory(target);
    dir.Write("target/inside.txt", "keep me");
    dir.Write("neighbour.txt", "neighbour");
    EXPECT_THROW(ReplaceFile(target.string(), "new bytes"), EInOutError);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(TempDir::Read((target / "inside.txt").string()), "keep me");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"neighbour.txt", "target"}));
    // Names lists one level only, so the inside of the target folder is checked on its own.
    EXPECT_EQ(Names(target), std::vector<std::string>{"inside.txt"});
}

// POSIX only: a file size limit has no Windows counterpart; there
// ReplaceFile.FileHeldOpenByAnotherProgramStaysWhole makes the replace fail instead.
#ifndef _WIN32
TEST(ReplaceFile, FailedWriteLeavesTheOldFileWhole) {
    // A file size limit makes the write of the new file fail part way.
    TempDir dir;
    const std::string old = "old content\r\n";
    const auto path = dir.Write("script.txt", old);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write returns an error instead, and that error is what the test needs.
    auto* savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    // The outcome is kept in variables and checked after the limit is lifted, as the limit holds
    // for the whole process and could also hit a file the test framework writes.
    bool threw = false;
    std::string what;
    try {
        // 1 << 20 is 1048576 bytes, 256 times the limit of 4096, so the write cannot complete.
        ReplaceFile(path, std::string(1 << 20, 'n'));
    } catch (const EInOutError& e) {
        threw = true;
        what = e.what();
    } catch (const EError& e) {
        what = std::string("other error: ") + e.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_TRUE(threw) << what;
    EXPECT_EQ(what, "Disk write error");
    EXPECT_EQ(TempDir::Read(path), old);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"script.txt"});
}
#endif

TEST(ReplaceFile, KeepsThePermissionBitsOfTheOldFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no permission bits; FileIsReadOnly.ReadOnlyAttribute and "
                    "AnsiFileName test its read-only attribute";
#endif
    TempDir dir;
    const auto path = dir.Write("f.txt", "old");
    // The modes are 0640, 0754 and 0600. Each differs from the one before, so every round shows
    // that the bits come from the file being replaced, and the last that bits are taken away as
    // well as added.
    for (auto perms : {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                       fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read,
                       fs::perms::owner_read | fs::perms::owner_write}) {
        fs::permissions(path, perms);
        ReplaceFile(path, "new");
        EXPECT_EQ(TempDir::Read(path), "new");
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask, perms)
            << "perms " << std::oct << static_cast<int>(perms);
    }
}

// A name the file system accepts must be savable: a name of 240 bytes is valid (the limit
// is 255), but the temporary name made beside it is 21 bytes longer.
TEST(ReplaceFile, LongValidFileNameCanBeSaved) {
    TempDir dir;
    const std::string name(240, 'a');
    const auto path = dir.Write(name, "old");
    // Stops here if the name itself is refused, so that a failure below can only concern the
    // saving. 240 + 21 is 261, over the limit of 255.
    ASSERT_EQ(TempDir::Read(path), "old") << "the file system refuses the name itself";
    EXPECT_NO_THROW(SaveLines(path, {"new"}));
    EXPECT_EQ(TempDir::Read(path), "new\r\n");
}

// --- TLineSplitter -----------------------------------------------------------------------

// Split at every place into two pieces, and into pieces of one to four bytes: the lines of
// a file read in pieces are those of the whole text.
TEST(LineSplitter, PiecesGiveTheLinesOfTheWholeText) {
    const std::string texts[] = {"",
                                 "a",
                                 "\r",
                                 "\n",
                                 "\r\n",
                                 "\n\r",
                                 "a\r\nb",
                                 "a\rb\nc\r\nd",
                                 "\r\r\n\n",
                                 "ab\r",
                                 "line one\r\nline two\rthree\nfour\r\n",
                                 std::string("a\r\nb\0c\r\nd", 9),
                                 std::string("\0x", 2),
                                 "a very long line, longer than sixteen bytes, without an end",
                                 "sixteen bytes..\r\nthirty-two bytes, more or less..\r\n"};
    for (const auto& text : texts) {
        const TLines whole = SplitLines(text);
        // Feeds the text in pieces that end at the given offsets, which must ascend, and returns
        // the lines. For "a\r\nb" cut at 2 the pieces are "a\r" and "\nb": the LF must be joined
        // to the CR of the piece before, or an extra empty line would appear.
        const auto split = [&](const std::vector<std::size_t>& cuts) {
            TLines lines;
            TLineSplitter splitter;
            // The line is copied into a string, since the view need not stay valid after the call.
            const auto keep = [&](std::string_view line) { lines.emplace_back(line); };
            std::size_t from = 0;
            for (std::size_t cut : cuts) {
                splitter.Feed(std::string_view(text).substr(from, cut - from), keep);
                from = cut;
            }
            splitter.Feed(std::string_view(text).substr(from), keep);
            // The end of the text is known only here, so a last line without a line end can be
            // given out no earlier.
            splitter.Finish(keep);
            return lines;
        };
        // The cuts at 0 and at the full size are meant: they feed an empty piece, before or after
        // the whole text.
        for (std::size_t at = 0; at <= text.size(); ++at)
            EXPECT_EQ(split({at}), whole) << "cut at " << at << " of \"" << text << "\"";
        for (std::size_t size = 1; size <= 4; ++size) {
            std::vector<std::size_t> cuts;
            // The last piece is what remains after the last cut: 10 bytes in pieces of 3 are cut
            // at 3, 6 and 9, which leaves one byte.
            for (std::size_t at = size; at < text.size(); at += size) cuts.push_back(at);
            EXPECT_EQ(split(cuts), whole) << "pieces of " << size << " of \"" << text << "\"";
        }
    }
}

TEST(ForEachFileLine, GivesTheLinesOfLoadLinesAndStopsAtANul) {
    TempDir dir;
    std::string text;
    // Numbers not divisible by 3 get CR LF, the odd multiples of 3 a lone CR and the even ones a
    // LF: 0 has LF, 1 and 2 CR LF, 3 CR. The text comes to 222223 bytes.
    for (int n = 0; n < 20000; ++n)
        text += "line " + std::to_string(n) + (n % 3 ? "\r\n" : n % 2 ? "\r" : "\n");
    text += std::string("last\0hidden\r\n", 13);
    const auto path = dir.Write("big.txt", text);
    TLines lines;
    ForEachFileLine(path, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, LoadLines(path));
    // Checked apart from LoadLines, as both could go wrong at the NUL in the same way.
    EXPECT_EQ(lines.back(), "last");
}

// The field search finds what std::string_view::find finds, on either side of its sixteen-byte
// steps and of the library search after them, from any start, bytes above 0x7F included.
TEST(FindByte, AgreesWithFind) {
    // Every size from 0 to 40, then steps of 7 up to 257, then every size again to 300. This
    // covers the short sizes and the far end fully without trying each one between.
    for (std::size_t size = 0; size <= 300; size += size < 40 || size > 250 ? 1 : 7)
        for (std::size_t at = 0; at <= size; ++at) {
            std::string text(size, '\xE9');
            // When at equals size there is no comma at all, and the search must report that.
            if (at < size) text[at] = ',';
            // A second comma three bytes on shows that the first match is the one returned, and
            // that a search starting just past the first finds the second.
            if (at + 3 < size) text[at + 3] = ',';
            // The start goes up to one past the end, where find gives npos rather than an error.
            for (std::size_t from = 0; from <= size + 1; ++from)
                ASSERT_EQ(FindByte(text, ',', from), std::string_view(text).find(',', from))
                    << "size " << size << ", comma at " << at << ", from " << from;
        }
}
