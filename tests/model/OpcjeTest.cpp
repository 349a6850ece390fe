// The directory settings store, replaced atomically: opcje.dat
// byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "Errors.h"
#include "TOpcje.h"
#include "TempDir.h"


namespace fs = std::filesystem;

namespace {

// Changes the current directory for one test and restores it at the end.
class CurrentDirGuard {
public:
    // The initializer stores the old directory before the body changes it, so the destructor has
    // the right place to go back to.
    explicit CurrentDirGuard(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
    ~CurrentDirGuard() {
        // The error_code form does not throw. An exception leaving a destructor would end the
        // whole test program.
        std::error_code ec;
        fs::current_path(saved_, ec);
    }
    CurrentDirGuard(const CurrentDirGuard&) = delete;
    CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

private:
    fs::path saved_;
};

// One 256-byte record: the length byte, the text, then `rest` up to 256 bytes.
std::string Record(const std::string& text, char rest = '\0') {
    // The fill goes in first and the length and text over it: Record("E:\\") is the byte 3, three
    // characters and 252 fill bytes. The text must not exceed 255 characters, or the length byte
    // wraps and the record grows past 256.
    std::string r(256, rest);
    r[0] = static_cast<char>(text.size());
    r.replace(1, text.size(), text);
    return r;
}

// Lists files and folders alike. A set is used because directory iteration has no fixed order.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Comparing a ShortString with a text does not show the bytes after its end. This returns the
// whole stored record, length byte included, so those bytes can be checked too.
template <std::size_t N>
std::string RawOf(const ShortString<N>& s) {
    return std::string(reinterpret_cast<const char*>(s.Raw().data()), s.Raw().size());
}

std::string Text255() {
    std::string t;
    // Odd places get letters and even ones bytes from 0xA0 to 0xFE, for example 'd' at 3 and 0xA4
    // at 4. Bytes above 127 thus go through the file as well, and none of them is zero.
    for (int i = 0; i < 255; ++i) t += static_cast<char>(i % 2 ? 'a' + i % 26 : 0xA0 + i % 0x5F);
    t[0] = 'C';
    t[1] = ':';
    t[2] = '\\';
    return t;
}

}  // namespace

TEST(Opcje, StartDirIsTheCurrentDirectoryAtProgramStart) {
    EXPECT_FALSE(StartDir.empty());
    // The current directory is read when the test runs, so this relies on tests that ran earlier
    // in the same process having restored it, as CurrentDirGuard does.
    EXPECT_EQ(fs::path(StartDir), fs::current_path());
}

TEST(Opcje, FirstStartCreates768ZeroBytes) {
    TempDir dir;
    const auto file = dir.File("opcje.dat");
    // Constructing on a missing file writes it at once: three empty records of 256 bytes, 768 in
    // all.
    const TOpcje o(file);
    EXPECT_EQ(o.FileName, file);
    EXPECT_EQ(o.EditorDir, "");
    EXPECT_EQ(o.AudioDir, "");
    EXPECT_EQ(o.ScriptDir, "");
    EXPECT_EQ(TempDir::Read(file), std::string(768, '\0'));
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"opcje.dat"});
}

TEST(Opcje, BareNameIsResolvedAgainstTheCurrentDirectoryAtEveryUse) {
    TempDir start;
    TempDir elsewhere;
    // Declared after both TempDirs and so destroyed before them: the process has left these
    // folders by the time their destructors run.
    CurrentDirGuard guard(start.Path());
    TOpcje o("opcje.dat");
    EXPECT_EQ(TempDir::Read(start.File("opcje.dat")), std::string(768, '\0'));

    o.EditorDir = std::string("C:\\Edytor");
    fs::current_path(elsewhere.Path());
    // The stored name is still the bare one, so this save goes to the new current directory and
    // the first file stays all zero.
    o.Save();
    EXPECT_EQ(TempDir::Read(elsewhere.File("opcje.dat")), Record("C:\\Edytor") + Record("") + Record(""));
    EXPECT_EQ(TempDir::Read(start.File("opcje.dat")), std::string(768, '\0'));
}

TEST(Opcje, Directory255CharactersLongRoundTrips) {
    TempDir dir;
    const auto file = dir.File("opcje.dat");
    const std::string text = Text255();
    {
        TOpcje o(file);
        o.ScriptDir = text;
        o.EditorDir = std::string("E:\\");
        o.Save();
    }
    const std::string bytes = TempDir::Read(file);
    ASSERT_EQ(bytes.size(), 768u);
    // The third record starts at 512. The cast is needed because char may be signed, and the byte
    // would then compare as -1.
    EXPECT_EQ(static_cast<unsigned char>(bytes[512]), 255u);
    EXPECT_EQ(bytes.substr(513), text);
    // The order in the file is editor, audio, script, whatever order the fields were set in.
    EXPECT_EQ(bytes, Record("E:\\") + Record("") + Record(text));

    const TOpcje again(file);
    EXPECT_EQ(again.ScriptDir, text);
    EXPECT_EQ(again.EditorDir, "E:\\");
    EXPECT_EQ(again.AudioDir, "");
}

TEST(Opcje, ShorterDirectoryKeepsTheOldBytesAfterItsText) {
    TempDir dir;
    const auto file = dir.File("opcje.dat");
    const std::string old = "C:\\Audio\\Tracks";
    ASSERT_EQ(old.size(), 15u);
    {
        TOpcje o(file);
        o.AudioDir = old;
        o.Save();
    }
    TOpcje o(file);
    EXPECT_EQ(o.AudioDir, old);
    o.AudioDir = std::string("D:\\a");
    o.Save();

    std::string expected(768, '\0');
    // The second record starts at 256 with its length, and its text follows at 257. The old 15
    // characters are laid down first and the new 4 over them, so "C:\\Audio\\Tracks" becomes
    // "D:\\audio\\Tracks" with length 4.
    expected[256] = 4;
    expected.replace(257, 15, old);
    expected.replace(257, 4, "D:\\a");
    const std::string bytes = TempDir::Read(file);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.substr(256, 16), std::string("\x04") + "D:\\audio\\Tracks");
    EXPECT_EQ(TOpcje(file).AudioDir, "D:\\a");
}

// A read-only file holds the user's settings all the same: read, never replaced, and its
// failed write is an error for the editor to tell.
TEST(Opcje, ReadOnlyFileIsReadAndNeverReplaced) {
    TempDir dir;
    // Each record has its own fill letter, so bytes taken from the wrong record, or cleared on the
    // way, would show.
    const std::string bytes = Record("C:\\Edytor", 'e') + Record("C:\\Audio", 'a') + Record("C:\\Skrypt", 's');
    const auto file = dir.Write("opcje.dat", bytes);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    TOpcje o(file);
    EXPECT_EQ(o.EditorDir, "C:\\Edytor");
    EXPECT_EQ(o.AudioDir, "C:\\Audio");
    EXPECT_EQ(o.ScriptDir, "C:\\Skrypt");

    o.EditorDir = std::string("X:\\new");
    // On POSIX systems replacing a file by rename needs write permission on the folder, not on the
    // file, so Save has to refuse by itself.
    EXPECT_THROW(o.Save(), EFOpenError);
    EXPECT_EQ(TempDir::Read(file), bytes);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"opcje.dat"});
}

TEST(Opcje, LongerFileLoadsFirst768BytesAndSaves768) {
    TempDir dir;
    const std::string first = Record("C:\\Edytor", 'e') + Record("C:\\Audio", 'a') + Record("C:\\Skrypt", 's');
    // 768 + 232 makes 1000 bytes. The extra ones are ignored by the load and gone after the save.
    const auto file = dir.Write("opcje.dat", first + std::string(232, '\xEE'));
    TOpcje o(file);
    EXPECT_EQ(o.EditorDir, "C:\\Edytor");
    EXPECT_EQ(o.AudioDir, "C:\\Audio");
    EXPECT_EQ(o.ScriptDir, "C:\\Skrypt");
    EXPECT_EQ(RawOf(o.ScriptDir), first.substr(512));
    o.Save();
    EXPECT_EQ(TempDir::Read(file), first);
}

TEST(Opcje, ShortFileRaisesAfterStoringWhatArrived) {
    TempDir dir;
    const std::string full = Record("C:\\Edytor", 'e') + Record("D:\\Muzyka", 'm');
    // 300 bytes are the whole first record and 44 bytes of the second, enough for the length and
    // all 9 characters of its text.
    const std::string bytes = full.substr(0, 300);
    const auto file = dir.Write("opcje.dat", bytes);

    // Deferred sets the name without loading. With the loading constructor the exception would
    // leave no object whose fields could be looked at.
    TOpcje o(file, TOpcje::Deferred{});
    EXPECT_EQ(o.FileName, file);
    EXPECT_THROW(o.Load(true), EInOutError);
    EXPECT_EQ(RawOf(o.EditorDir), bytes.substr(0, 256));
    // 44 bytes arrived, and the other 212 of the record are zero.
    EXPECT_EQ(RawOf(o.AudioDir), bytes.substr(256) + std::string(212, '\0'));
    EXPECT_EQ(o.EditorDir, "C:\\Edytor");
    EXPECT_EQ(o.AudioDir, "D:\\Muzyka");
    EXPECT_EQ(RawOf(o.ScriptDir), std::string(256, '\0'));
    EXPECT_EQ(TempDir::Read(file), bytes);  // the load writes nothing

    // Saved afterwards, the file is whole again with zero bytes where nothing arrived.
    o.Save();
    // 300 + 468 is 768 again.
    EXPECT_EQ(TempDir::Read(file), bytes + std::string(468, '\0'));
}

TEST(Opcje, LoadWithoutCreateOnMissingFileRaisesAndKeepsTheFields) {
    TempDir dir;
    const auto file = dir.File("opcje.dat");
    // Deferred again, as the loading constructor would create the missing file before Load(false)
    // could be tried.
    TOpcje o(file, TOpcje::Deferred{});
    o.EditorDir = std::string("keep");
    EXPECT_THROW(o.Load(false), EInOutError);
    EXPECT_EQ(o.EditorDir, "keep");
    EXPECT_FALSE(fs::exists(file));
}

TEST(Opcje, SaveUnchangedGivesTheSameBytes) {
    TempDir dir;
    std::string bytes(768, '\0');
    // 131 is odd, so each run of 256 bytes takes every value once, starting 7, 138, 13. Nothing in
    // the pattern looks like cleared memory.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 256);
    // The three length bytes are then set to the longest text, an empty one and an ordinary one.
    // With length 0 the 255 bytes behind it are invisible through AudioDir, yet must come back
    // unchanged.
    bytes[0] = static_cast<char>(255);
    bytes[256] = 0;
    bytes[512] = 17;
    const auto file = dir.Write("opcje.dat", bytes);
    {
        const TOpcje o(file);
        EXPECT_EQ(o.EditorDir.size(), 255u);
        EXPECT_EQ(o.AudioDir, "");
        EXPECT_EQ(o.ScriptDir, bytes.substr(513, 17));
        o.Save();
    }
    EXPECT_EQ(TempDir::Read(file), bytes);
}

TEST(Opcje, SaveReplacesTheFileWholeAndLeavesNothingBehind) {
    TempDir dir;
    dir.Write("other.txt", "x");
    const std::string original(768, '\0');
    const auto file = dir.Write("opcje.dat", original);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A second name for the original file, kept outside the folder under test: a file
    // written in place would show the new bytes through it too. The link also keeps the
    // old file alive, so no new file can be given its identity.
    TempDir links;
    const auto pinned = links.File("opcje.before");
    fs::create_hard_link(file, pinned);
    TOpcje o(file);
    // The lengths are 0, 50, 100, 150 and 200. As they only grow, no older text is left behind the
    // last one and the rest of the record is zero.
    for (int i = 0; i < 5; ++i) {
        o.ScriptDir = std::string(static_cast<std::size_t>(i * 50), 'q');
        o.Save();
    }
    EXPECT_EQ(TempDir::Read(file), Record("") + Record("") + Record(std::string(200, 'q')));
    EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"opcje.dat", "other.txt"}));
#ifndef _WIN32  // Windows keeps no permission bits, only a read-only attribute
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    EXPECT_EQ(TempDir::Read(pinned), original) << "written in place, not replaced by a new file";
    // Before the first save both names meant one file, so being different now proves that a new
    // file took the place of the old.
    EXPECT_FALSE(fs::equivalent(file, pinned));
}

TEST(Opcje, FailedSaveLeavesTheOldEntryWholeAndNoTemporaryFile) {
    TempDir dir;
    // A folder stands where the file should go: the new file cannot be put in its place.
    const auto target = dir.File("opcje.dat");
    fs::create_directory(target);
    // Gives the check below contents to find again, showing that the failed save did not empty or
    // remove the folder.
    dir.Write("opcje.dat/inside.txt", "keep");
    TOpcje o(target, TOpcje::Deferred{});
    o.EditorDir = std::string("C:\\");
    EXPECT_THROW(o.Save(), EInOutError);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(TempDir::Read(dir.File("opcje.dat/inside.txt")), "keep");
    // The new file that could not be put in place must be cleared away on failure too.
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"opcje.dat"});
}
