// KeepBackup: the version a save replaces kept as NAME.bak, whole, whatever happens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Errors.h"
#include "FileSystem.h"
#include "TempDir.h"

#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile  // windows.h names its ReplaceFileA so; ours is meant
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// More than one piece of a copy, every byte value, CR LF included.
std::string Current() {
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}
const std::string Older = "the backup before\r\n";
const std::string New = "the new version\r\n";

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::uintmax_t LinkCount(const fs::path& path) {
#ifdef _WIN32
    // The C runtime's stat gives 1 whatever the count.
    const HANDLE h =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return ok ? info.nNumberOfLinks : 0;
#else
    return fs::hard_link_count(path);
#endif
}

// Makes the steps named fail while it lives, as a file system without hard links or a
// failing disk would.
class FailingSteps {
public:
    explicit FailingSteps(std::vector<TSaveStep> steps) {
        failing_ = std::move(steps);
        SaveStepHook = [](TSaveStep step) {
            return std::find(failing_.begin(), failing_.end(), step) == failing_.end();
        };
    }
    ~FailingSteps() {
        SaveStepHook = nullptr;
        failing_.clear();
    }
    FailingSteps(const FailingSteps&) = delete;
    FailingSteps& operator=(const FailingSteps&) = delete;

private:
    static inline std::vector<TSaveStep> failing_;
};

const std::vector<TSaveStep> NoHardLinks = {TSaveStep::BackupLink};

}  // namespace

// A save after a save: the backup holds the version each one replaced, byte for byte, with
// its permissions, made by a hard link or, where there are none, by a copy.
class KeepBackupEachWay : public ::testing::TestWithParam<bool> {};

TEST_P(KeepBackupEachWay, HoldsTheVersionEachSaveReplaced) {
    const bool copy = GetParam();
    const FailingSteps steps(copy ? NoHardLinks : std::vector<TSaveStep>{});
    TempDir dir;
    const std::string current = Current();
    const auto name = dir.Write("script.txt", current);
    const auto backup = dir.Path() / "script.txt.bak";
#ifndef _WIN32
    fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write);  // private stays private
#endif

    KeepBackup(name);
    EXPECT_EQ(LinkCount(name), copy ? 1u : 2u);
    ReplaceFile(name, New);
    EXPECT_EQ(TempDir::Read(backup.string()), current);
    EXPECT_EQ(TempDir::Read(name), New);
#ifndef _WIN32
    EXPECT_EQ(fs::status(backup).permissions(), fs::perms::owner_read | fs::perms::owner_write);
#endif

    KeepBackup(name);
    ReplaceFile(name, "third");
    EXPECT_EQ(TempDir::Read(backup.string()), New);
    EXPECT_EQ(TempDir::Read(name), "third");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"script.txt", "script.txt.bak"}));
}

INSTANTIATE_TEST_SUITE_P(KeepBackup, KeepBackupEachWay, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Copy" : "HardLink"; });

// What a save will not replace has nothing to keep: the old backup stays.
TEST(KeepBackup, MissingOrReadOnlyFileKeepsNothing) {
    TempDir dir;
    const auto backup = dir.Write("script.txt.bak", Older);
    EXPECT_NO_THROW(KeepBackup(dir.File("script.txt")));
    EXPECT_NO_THROW(KeepBackup(dir.File("missing-folder/script.txt")));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"script.txt.bak"});

    const auto name = dir.Write("script.txt", "read-only");
    fs::permissions(name, fs::perms::owner_read);
    EXPECT_NO_THROW(KeepBackup(name));
    EXPECT_EQ(TempDir::Read(backup), Older);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"script.txt", "script.txt.bak"}));
}

// A backup that cannot be made throws, naming the file at fault and why, and leaves the
// file, its backup and the folder as they were.
namespace {
struct FailureCase {
    const char* name;
    std::vector<TSaveStep> failing;
    bool backupReadOnly;
    const char* reason;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}
}  // namespace

class KeepBackupFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(KeepBackupFailure, LeavesEverythingAsItWas) {
    const auto& c = GetParam();
    const FailingSteps steps(c.failing);
    TempDir dir;
    const std::string current = Current();
    const auto name = dir.Write("script.txt", current);
    const auto backup = dir.Write("script.txt.bak", Older);
    if (c.backupReadOnly) fs::permissions(backup, fs::perms::owner_read);

    try {
        KeepBackup(name);
        ADD_FAILURE() << "no error";
    } catch (const EBackupError& e) {
        EXPECT_EQ(e.FileName(), backup);
        EXPECT_EQ(e.Reason(), c.reason);
        EXPECT_EQ(std::string(e.what()), backup + ": " + c.reason);
    }
    EXPECT_EQ(TempDir::Read(name), current);
    EXPECT_EQ(TempDir::Read(backup), Older);
    EXPECT_EQ(FileIsReadOnly(backup), c.backupReadOnly);
    EXPECT_EQ(LinkCount(name), 1u);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"script.txt", "script.txt.bak"}));
}

INSTANTIATE_TEST_SUITE_P(
    KeepBackup, KeepBackupFailure,
    ::testing::Values(
        // Refused even where the system would let a move replace it (as root, or on POSIX
        // with a writable folder): marked read-only, it is the user's.
        FailureCase{"ReadOnlyBackup", {}, true, "File is read-only"},
        FailureCase{"CopyWriteFails",
                    {TSaveStep::BackupLink, TSaveStep::BackupCopy},
                    false,
                    "Disk write error"},
        FailureCase{"MoveOfLinkFails", {TSaveStep::BackupMove}, false, "Disk write error"},
        FailureCase{"MoveOfCopyFails",
                    {TSaveStep::BackupLink, TSaveStep::BackupMove},
                    false,
                    "Disk write error"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
// Another program holds the backup open without letting it be replaced: the system's own
// refusal of the move, not one made up by a test.
TEST(KeepBackup, BackupHeldOpenByAnotherProgramStaysWhole) {
    TempDir dir;
    const auto name = dir.Write("script.txt", "current");
    const auto backup = dir.Write("script.txt.bak", Older);
    const HANDLE held =
        CreateFileW(fs::path(backup).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    try {
        KeepBackup(name);
        ADD_FAILURE() << "no error";
    } catch (const EBackupError& e) {
        EXPECT_EQ(std::string(e.what()), backup + ": Access denied");
    }
    CloseHandle(held);
    EXPECT_EQ(TempDir::Read(name), "current");
    EXPECT_EQ(TempDir::Read(backup), Older);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"script.txt", "script.txt.bak"}));
}
#else
// Through a link the file it points to is saved, and its backup is beside it; the link
// stays a link.
TEST(KeepBackup, ThroughASymbolicLinkKeepsTheTargetBesideIt) {
    TempDir dir;
    fs::create_directory(dir.Path() / "real");
    const auto target = dir.Write("real/script.txt", "current");
    const auto link = dir.Path() / "link.txt";
    fs::create_symlink("real/script.txt", link);

    KeepBackup(link.string());
    ReplaceFile(link.string(), New);
    EXPECT_EQ(TempDir::Read(target + ".bak"), "current");
    EXPECT_EQ(TempDir::Read(target), New);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/script.txt");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"link.txt", "real"}));
    EXPECT_EQ(Names(dir.Path() / "real"),
              (std::vector<std::string>{"script.txt", "script.txt.bak"}));
}
#endif

// A folder and a file named with Polish letters, in the platform's bytes (on Windows the
// ANSI code page's): the backup is found under the letters meant, and a failure names it
// in the same bytes.
TEST(KeepBackup, PolishFolderAndFileNames) {
#ifdef _WIN32
    if (GetACP() != 1250) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 1250";
    const std::string folder = "\xBF\xF3\xB3\xE6",
                      file = "g\xEA\x9C\x6C\xB9.txt";  // code page 1250
#else
    const std::string folder = "\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87",
                      file = "g\xC4\x99\xC5\x9Bl\xC4\x85.txt";
#endif
    const fs::path letters = fs::path(u8"żółć") / u8"gęślą.txt";
    TempDir dir;
    fs::create_directory(dir.Path() / letters.parent_path());
    const std::string name = dir.Path().string() +
                             static_cast<char>(fs::path::preferred_separator) + folder +
                             static_cast<char>(fs::path::preferred_separator) + file;
    ReplaceFile(name, "first");
    ASSERT_TRUE(fs::exists(dir.Path() / letters))
        << "the name did not reach the file system as meant";

    KeepBackup(name);
    ReplaceFile(name, "second");
    KeepBackup(name);
    ReplaceFile(name, "third");
    auto backup = dir.Path() / letters;
    backup += ".bak";
    EXPECT_EQ(ReadFileBytes(name), "third");
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(ReadFileBytes(name + ".bak"), "second");

    fs::permissions(backup, fs::perms::owner_read);
    try {
        KeepBackup(name);
        ADD_FAILURE() << "no error";
    } catch (const EBackupError& e) {
        EXPECT_EQ(e.FileName(), name + ".bak");
    }
    EXPECT_EQ(ReadFileBytes(name + ".bak"), "second");
    EXPECT_EQ(Names(dir.Path() / letters.parent_path()).size(), 2u);
}

// --- A crash at any step ---------------------------------------------------------------------

// The test program runs itself again as a child that saves with a backup and ends abruptly,
// with no clean-up, at the step it is told; the parent then finds the file and its backup
// each whole, the old version or the new. The child's part is this test, which does nothing
// unless the variables below are set.
namespace {

constexpr int CrashExitCode = 77;
int crashStep = -1;
bool crashCopy = false;

[[noreturn]] void EndAbruptly() {
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), CrashExitCode);
#endif
    _exit(CrashExitCode);
}

// Runs this program's test `filter` in a child with the variables set, its output in `log`;
// gives its exit code.
int RunChild(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& env,
             const fs::path& log) {
    const std::string filterArg = "--gtest_filter=" + filter;
#ifdef _WIN32
    std::wstring exe(32768, L'\0');
    exe.resize(GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size())));
    std::wstring command = L"\"" + exe + L"\" " + std::wstring(filterArg.begin(), filterArg.end());
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE out = CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return -1;
    for (const auto& [key, value] : env) SetEnvironmentVariableA(key.c_str(), value.c_str());
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = start.hStdError = out;
    PROCESS_INFORMATION child{};
    const bool started = CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &start, &child);
    for (const auto& [key, value] : env) SetEnvironmentVariableA(key.c_str(), nullptr);
    CloseHandle(out);
    if (!started) return -1;
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    return static_cast<int>(code);
#else
    const std::string logName = log.string();
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        const int fd = open(logName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        execl("/proc/self/exe", "model_tests", filterArg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
}

struct CrashCase {
    const char* name;
    int step;  // a TSaveStep, or -1 for a save that runs to its end
    bool copy;
    bool fileIsNew, backupIsNew;
};
void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

TEST(KeepBackupCrashChild, SavesAndEndsAtTheStep) {
    const char* name = std::getenv("DARO_BACKUP_CRASH_FILE");
    if (!name) GTEST_SKIP() << "the child of KeepBackup/KeepBackupCrash, run only by it";
    crashStep = std::atoi(std::getenv("DARO_BACKUP_CRASH_STEP"));
    crashCopy = std::getenv("DARO_BACKUP_CRASH_COPY")[0] == '1';
    SaveStepHook = [](TSaveStep step) {
        if (static_cast<int>(step) == crashStep) EndAbruptly();
        return !(crashCopy && step == TSaveStep::BackupLink);
    };
    KeepBackup(name);
    ReplaceFile(name, New);
    SaveStepHook = nullptr;
}

class KeepBackupCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(KeepBackupCrash, LeavesTheFileAndItsBackupWhole) {
    const auto& c = GetParam();
    TempDir dir;
    fs::create_directory(dir.Path() / "files");
    const std::string current = Current();
    const auto name = dir.Write("files/script.txt", current);
    const auto backup = dir.Write("files/script.txt.bak", Older);
    const auto log = dir.Path() / "child.log";

    const int code = RunChild("KeepBackupCrashChild.SavesAndEndsAtTheStep",
                              {{"DARO_BACKUP_CRASH_FILE", name},
                               {"DARO_BACKUP_CRASH_STEP", std::to_string(c.step)},
                               {"DARO_BACKUP_CRASH_COPY", c.copy ? "1" : "0"}},
                              log);
    ASSERT_EQ(code, c.step < 0 ? 0 : CrashExitCode) << "the child's output:\n"
                                                    << TempDir::Read(log.string());
    EXPECT_TRUE(TempDir::Read(name) == (c.fileIsNew ? New : current))
        << "the file is not the version expected";
    EXPECT_TRUE(TempDir::Read(backup) == (c.backupIsNew ? current : Older))
        << "the backup is not the version expected";
}

INSTANTIATE_TEST_SUITE_P(
    KeepBackup, KeepBackupCrash,
    ::testing::Values(
        CrashCase{"NoCrash", -1, false, true, true},
        CrashCase{"BeforeTheLink", static_cast<int>(TSaveStep::BackupLink), false, false, false},
        CrashCase{"HalfWayThroughTheCopy", static_cast<int>(TSaveStep::BackupCopy), true, false,
                  false},
        CrashCase{"LinkMadeNotMoved", static_cast<int>(TSaveStep::BackupMove), false, false, false},
        CrashCase{"CopyMadeNotMoved", static_cast<int>(TSaveStep::BackupMove), true, false, false},
        CrashCase{"BackupKeptFileNotWritten", static_cast<int>(TSaveStep::BackupKept), false, false,
                  true},
        CrashCase{"NewFileWrittenNotMoved", static_cast<int>(TSaveStep::ReplaceMove), false, false,
                  true},
        CrashCase{"FileReplaced", static_cast<int>(TSaveStep::ReplaceDone), false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });
