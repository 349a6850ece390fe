// File services: whole-file reads, the read-only test and the current directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Errors.h"
#include "FileSystem.h"
#include "TempDir.h"

namespace fs = std::filesystem;

// --- ReadFileBytes -----------------------------------------------------------------------

TEST(ReadFileBytes, GivesEveryByte) {
    TempDir dir;
    const std::string bytes("a\0b\r\n\xFF\x80", 7);
    EXPECT_EQ(ReadFileBytes(dir.Write("f.bin", bytes)), bytes);
    EXPECT_EQ(ReadFileBytes(dir.Write("empty.bin", "")), "");
    const std::string big(200000, 'q');  // more than one read buffer
    EXPECT_EQ(ReadFileBytes(dir.Write("big.bin", big)), big);
}

TEST(ReadFileBytes, MissingFileOrFolderThrowsFileOpenError) {
    TempDir dir;
    for (const auto& name : {dir.File("missing.txt"), dir.Path().string()}) {
        SCOPED_TRACE(name);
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
    TempDir dir;
    const auto path = dir.Write("f.txt", "x");
    EXPECT_FALSE(FileIsReadOnly(dir.File("missing.txt")));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(FileIsReadOnly(path));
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
    EXPECT_EQ(TempDir::Read(path), "x");
}

// --- GetCurrentDir / SetCurrentDir -------------------------------------------------------

class CurrentDir : public ::testing::Test {
protected:
    void SetUp() override { saved_ = fs::current_path(); }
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
    EXPECT_EQ(fs::path(GetCurrentDir()), fs::canonical(sub));
    // A relative name is taken from the current directory.
    dir.Write("marker.txt", "m");
    SetCurrentDir("..");
    EXPECT_EQ(fs::path(GetCurrentDir()), fs::canonical(dir.Path()));
    EXPECT_TRUE(fs::exists("marker.txt"));
}

TEST_F(CurrentDir, SetToAMissingFolderThrowsAndStays) {
    TempDir dir;
    SetCurrentDir(dir.Path().string());
    const std::string before = GetCurrentDir();
    EXPECT_THROW(SetCurrentDir(dir.File("no-such-folder")), EInOutError);
    EXPECT_EQ(GetCurrentDir(), before);
}

TEST_F(CurrentDir, SetToAFileOrEmptyNameThrows) {
    TempDir dir;
    const auto file = dir.Write("f.txt", "x");
    const std::string before = GetCurrentDir();
    EXPECT_THROW(SetCurrentDir(file), EInOutError);
    EXPECT_THROW(SetCurrentDir(""), EInOutError);
    EXPECT_EQ(GetCurrentDir(), before);
}
