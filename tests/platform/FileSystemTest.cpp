// File services: whole-file reads, the read-only test and the current directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Errors.h"
#include "FileSystem.h"
#include "TempDir.h"

#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile  // windows.h names its ReplaceFileA so; ours is meant
#endif

namespace fs = std::filesystem;

// --- ReadFileBytes -----------------------------------------------------------------------

TEST(ReadFileBytes, GivesEveryByte) {
    TempDir dir;
    // The length is given because the literal holds a zero byte: without it the string would stop
    // after "a". The seven bytes are a, NUL, b, CR, LF, 0xFF and 0x80, so a read in text mode or
    // one that ends at NUL shows up.
    const std::string bytes("a\0b\r\n\xFF\x80", 7);
    EXPECT_EQ(ReadFileBytes(dir.Write("f.bin", bytes)), bytes);
    // An empty file is a valid result, not an error.
    EXPECT_EQ(ReadFileBytes(dir.Write("empty.bin", "")), "");
    const std::string big(200000, 'q');  // more than one read buffer
    EXPECT_EQ(ReadFileBytes(dir.Write("big.bin", big)), big);
}

TEST(ReadFileBytes, MissingFileOrFolderThrowsFileOpenError) {
    TempDir dir;
    // A folder is tried as well as a missing name, because on POSIX a plain open for reading
    // succeeds on a folder and the failure has to be found in another way.
    for (const auto& name : {dir.File("missing.txt"), dir.Path().string()}) {
        SCOPED_TRACE(name);
        // Caught by hand rather than with EXPECT_THROW, since the message must also carry the name
        // exactly as it was passed in.
        try {
            ReadFileBytes(name);
            ADD_FAILURE() << "no error";
        } catch (const EFOpenError& e) {
            EXPECT_STREQ(e.what(), ("Cannot open file " + name).c_str());
        }
    }
}

// --- FileIsReadOnly / FileCanOpenReadWrite -----------------------------------------------

TEST(FileIsReadOnly, OnlyWhenNoWriteBitAtAll) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no write bits per user, group and others; "
                    "FileIsReadOnly.ReadOnlyAttribute tests its attribute";
#endif
    TempDir dir;
    const auto path = dir.Write("f.txt", "x");
    // A missing file counts as not read-only, so false does not prove that the file exists.
    EXPECT_FALSE(FileIsReadOnly(dir.File("missing.txt")));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(FileIsReadOnly(path));
    // Mode 0402: the owner cannot write but others can. One write bit out of 0222 is enough to
    // make the answer false; mode 0444 below has none and gives true.
    fs::permissions(path, fs::perms::owner_read | fs::perms::others_write);
    EXPECT_FALSE(FileIsReadOnly(path));
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(FileIsReadOnly(path));
    fs::permissions(path, fs::perms::none);
    EXPECT_TRUE(FileIsReadOnly(path));
}

TEST(FileCanOpenReadWrite, Table) {
    TempDir dir;
    const auto path = dir.Write("f.txt", "x");
    EXPECT_TRUE(FileCanOpenReadWrite(path));
    EXPECT_FALSE(FileCanOpenReadWrite(dir.File("missing.txt")));
    EXPECT_FALSE(FileCanOpenReadWrite(dir.Path().string()));
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_FALSE(FileCanOpenReadWrite(path));
    // Asking whether the file opens for writing must not truncate or change it.
    EXPECT_EQ(TempDir::Read(path), "x");
}

#ifdef _WIN32
TEST(FileIsReadOnly, ReadOnlyAttribute) {
    TempDir dir;
    const auto path = dir.Write("f.txt", "x");
    const std::wstring wide = fs::path(path).wstring();
    EXPECT_FALSE(FileIsReadOnly(path));
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(FileIsReadOnly(path));
    EXPECT_FALSE(FileCanOpenReadWrite(path));
    // Attributes are a bit mask, so read-only has to be found among other bits, not by comparing
    // the whole value.
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(FileIsReadOnly(path));
    // SetFileAttributesW replaces the whole set, so this clears read-only and leaves the file
    // hidden.
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_FALSE(FileIsReadOnly(path));
    EXPECT_TRUE(FileCanOpenReadWrite(path));
    // A folder's read-only attribute does not make it a read-only file.
    const auto folder = dir.Path() / "folder";
    fs::create_directory(folder);
    ASSERT_TRUE(SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(FileIsReadOnly(folder.string()));
    // Windows will not remove a folder that still has the read-only attribute, so it is cleared
    // before the test ends.
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// --- File names on Windows ---------------------------------------------------------------

// File names reach the platform as the ANSI code page's bytes, as the editor's settings
// hold them. One byte that every Latin code page maps differently from Latin-1 shows
// whether the name reaches Windows as the letter meant.
class AnsiFileName : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests can rely on letter_ being
    // set.
    void SetUp() override {
        switch (GetACP()) {
            case 1250: letter_ = L"\u015B"; break;  // s with acute
            case 1252: letter_ = L"\u0153"; break;  // oe
            default: GTEST_SKIP() << "no letter for the ANSI code page " << GetACP();
        }
    }
    static constexpr const char* Byte = "\x9C";
    std::wstring letter_;
};

// Reads by wide path through the standard library, not through the functions under test, so a
// wrong name conversion there cannot hide itself by being made twice. A file that does not open
// gives an empty string.
std::string ReadPath(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(AnsiFileName, FilesAreWrittenReadAndTestedUnderTheLetterMeant) {
    TempDir dir;
    // The same file spelled twice: name in code page bytes for the functions under test, wide in
    // UTF-16 for checking the result. On code page 1250 byte 0x9C must arrive as U+015B.
    const std::string name = dir.Path().string() + "\\plik" + Byte + ".txt";
    const fs::path wide = dir.Path() / (L"plik" + letter_ + L".txt");

    ReplaceFile(name, "first");
    ASSERT_TRUE(fs::exists(wide));
    EXPECT_EQ(ReadPath(wide), "first");
    ReplaceFile(name, "second");  // over the existing file, not beside it
    EXPECT_EQ(ReadPath(wide), "second");
    // One entry means the second save made no file under another spelling and left no temporary
    // file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    EXPECT_EQ(ReadFileBytes(name), "second");
    EXPECT_TRUE(FileCanOpenForReading(name));
    EXPECT_TRUE(FileCanOpenReadWrite(name));
    // With no write bit in the permissions, the Windows library sets the read-only attribute.
    fs::permissions(wide, fs::perms::owner_read);
    EXPECT_TRUE(FileIsReadOnly(name));
    EXPECT_THROW(ReplaceFile(name, "third"), EFOpenError);
    EXPECT_EQ(ReadPath(wide), "second");
}

TEST_F(AnsiFileName, CurrentDirectoryIsGivenAndTakenInTheCodePage) {
    TempDir dir;
    const fs::path wide = dir.Path() / (L"katalog" + letter_);
    fs::create_directory(wide);
    // The current directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const fs::path saved = fs::current_path();
    SetCurrentDir(dir.Path().string() + "\\katalog" + Byte);
    EXPECT_EQ(fs::current_path(), wide);
    EXPECT_EQ(GetCurrentDir(), dir.Path().string() + "\\katalog" + Byte);
    fs::current_path(saved);
}

// --- Replacing a file on Windows ---------------------------------------------------------

// Another program holds the file open without letting it be deleted or renamed, as
// programs that lock their open files do: the replace fails and leaves the old file whole.
TEST(ReplaceFile, FileHeldOpenByAnotherProgramStaysWhole) {
    TempDir dir;
    const auto path = dir.Write("script.txt", "old");
    const std::wstring wide = fs::path(path).wstring();
    // FILE_SHARE_DELETE is left out of the share mode: while this handle is open, Windows refuses
    // to rename, delete or replace the file.
    const HANDLE held = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_THROW(ReplaceFile(path, "new"), EInOutError);
    CloseHandle(held);
    EXPECT_EQ(TempDir::Read(path), "old");
    // The failed replace must not leave its new content behind as an extra file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    // Released, it is replaced.
    ReplaceFile(path, "new");
    EXPECT_EQ(TempDir::Read(path), "new");
}
#endif

// --- GetCurrentDir / SetCurrentDir -------------------------------------------------------

class CurrentDir : public ::testing::Test {
protected:
    void SetUp() override { saved_ = fs::current_path(); }
    // Runs after a failed assertion too, so a test may leave the current directory anywhere. The
    // saved path is absolute and does not depend on where that is.
    void TearDown() override { fs::current_path(saved_); }

private:
    fs::path saved_;
};

TEST_F(CurrentDir, GetGivesTheProcessDirectory) {
    EXPECT_EQ(GetCurrentDir(), fs::current_path().string());
    EXPECT_FALSE(GetCurrentDir().empty());
}

TEST_F(CurrentDir, SetThenGet) {
    TempDir dir;
    const auto sub = dir.Path() / "sub dir";
    fs::create_directory(sub);
    SetCurrentDir(sub.string());
    // Compared with the canonical path, because the system may report the directory with symbolic
    // links resolved while the temporary path still contains them.
    EXPECT_EQ(fs::path(GetCurrentDir()), fs::canonical(sub));
    // A relative name is taken from the current directory.
    dir.Write("marker.txt", "m");
    // Goes up from "sub dir" to the folder holding marker.txt. Finding the marker by its bare name
    // proves that the process itself moved, not just the text GetCurrentDir returns.
    SetCurrentDir("..");
    EXPECT_EQ(fs::path(GetCurrentDir()), fs::canonical(dir.Path()));
    EXPECT_TRUE(fs::exists("marker.txt"));
}

TEST_F(CurrentDir, SetToAMissingFolderThrowsAndStays) {
    TempDir dir;
    SetCurrentDir(dir.Path().string());
    // Taken from GetCurrentDir rather than from dir, so both sides of the later comparison are
    // spelled the same way.
    const std::string before = GetCurrentDir();
    EXPECT_THROW(SetCurrentDir(dir.File("no-such-folder")), EInOutError);
    EXPECT_EQ(GetCurrentDir(), before);
}

TEST_F(CurrentDir, SetToAFileOrEmptyNameThrows) {
    TempDir dir;
    const auto file = dir.Write("f.txt", "x");
    const std::string before = GetCurrentDir();
    // The file exists but is no folder, so existence alone is not enough; the empty name must
    // throw too, not pass as "stay here".
    EXPECT_THROW(SetCurrentDir(file), EInOutError);
    EXPECT_THROW(SetCurrentDir(""), EInOutError);
    EXPECT_EQ(GetCurrentDir(), before);
}
