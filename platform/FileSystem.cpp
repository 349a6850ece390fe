#include "FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <system_error>

#include "Errors.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#undef ReplaceFile  // windows.h names its ReplaceFileA so; ours is meant
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// File names are the ANSI code page's bytes, as the Windows "A" functions, the C runtime's
// narrow functions and the editor's settings take them. std::filesystem's narrow names
// are not (this library reads them as UTF-8), so every name turns wide here, and back.
fs::path PathOf(const std::string& name) {
    const int size = static_cast<int>(name.size());
    const int n = MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), size, wide.data(), n);
    return fs::path(std::move(wide));
}

std::string FromWide(const std::wstring& wide, UINT codePage) {
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), n, nullptr, nullptr);
    return text;
}

std::string NameOf(const fs::path& path) { return FromWide(path.native(), CP_ACP); }

std::FILE* OpenFile(const fs::path& path, std::string_view mode) {
    return _wfopen(path.c_str(), std::wstring(mode.begin(), mode.end()).c_str());
}

// A file that must not exist yet. The C runtime's fopen takes no "x" flag here: it
// ignores it and truncates whatever file has the name.
std::FILE* CreateNewFile(const fs::path& path) {
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) _close(fd);
    return f;
}

bool FlushToDisk(std::FILE* f) { return std::fflush(f) == 0 && _commit(_fileno(f)) == 0; }

// Puts the new file in the old one's place in one step; an existing file is replaced.
// ReplaceFileW is not used: it can fail after it has moved the old file away.
std::error_code MoveOver(const fs::path& from, const fs::path& to) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

std::error_code HardLink(const fs::path& file, const fs::path& link) {
    if (CreateHardLinkW(link.c_str(), file.c_str(), nullptr)) return {};
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}
#else
fs::path PathOf(const std::string& name) { return fs::path(name); }

std::string NameOf(const fs::path& path) { return path.string(); }

std::FILE* OpenFile(const fs::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::FILE* CreateNewFile(const fs::path& path) { return std::fopen(path.c_str(), "wbx"); }

bool FlushToDisk(std::FILE* f) { return std::fflush(f) == 0 && fsync(fileno(f)) == 0; }

std::error_code MoveOver(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec;
}

std::error_code HardLink(const fs::path& file, const fs::path& link) {
    if (::link(file.c_str(), link.c_str()) == 0) return {};
    return std::error_code(errno, std::generic_category());
}
#endif

// A short name in the same folder, so that even a file whose own name is as long as the
// file system allows can be replaced.
fs::path TempNameBeside(const fs::path& file) {
    static std::mt19937_64 rng{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".~%08llx.tmp",
                  static_cast<unsigned long long>(rng() & 0xFFFFFFFFULL));
    return file.parent_path() / name;
}

// Where a name that may be a symbolic link leads: a save writes the file behind the links.
fs::path BehindLinks(fs::path file) {
    std::error_code ec;
    if (fs::is_symlink(file, ec)) {
        auto target = fs::weakly_canonical(file, ec);
        if (!ec) file = std::move(target);
    }
    return file;
}

bool IsReadOnly(const fs::path& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
#else
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return false;
    constexpr auto anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (st.permissions() & anyWrite) == fs::perms::none;
#endif
}

// A failure in the words the user reads, the same on both systems.
std::string Reason(const std::error_code& ec) {
#ifdef _WIN32
    if (ec.category() == std::system_category()) switch (ec.value()) {
            case ERROR_ACCESS_DENIED:
            case ERROR_SHARING_VIOLATION:
            case ERROR_LOCK_VIOLATION: return "Access denied";
            case ERROR_DISK_FULL:
            case ERROR_HANDLE_DISK_FULL: return "Disk full";
            case ERROR_WRITE_PROTECT: return "Read-only file system";
            default: return "I/O error " + std::to_string(ec.value());
        }
#endif
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return "Access denied";
    if (ec == std::errc::no_space_on_device) return "Disk full";
    if (ec == std::errc::read_only_file_system) return "Read-only file system";
    if (ec == std::errc::io_error) return "Disk error";
    return "I/O error " + std::to_string(ec.value());
}

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

bool Step(TSaveStep step) { return !SaveStepHook || SaveStepHook(step); }

// A copy of the file at `temp`, flushed, with the file's permissions (a backup of a private
// file stays private). Throws EBackupError, leaving no `temp`, when it cannot be made.
void CopyForBackup(const fs::path& file, const std::string& fileName, const fs::path& temp,
                   const std::string& backupName) {
    std::FILE* in = OpenFile(file, "rb");
    if (!in) throw EBackupError(fileName, Reason(LastError()));
    std::FILE* out = CreateNewFile(temp);
    if (!out) {
        const auto why = LastError();
        std::fclose(in);
        throw EBackupError(NameOf(temp.parent_path()), Reason(why));
    }
    std::string fault, reason;  // the first failure
    const auto fail = [&](const std::string& name, const std::string& why) {
        if (reason.empty()) fault = name, reason = why;
    };
    char buffer[1 << 16];
    for (bool first = true; reason.empty(); first = false) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (std::ferror(in)) fail(fileName, "Disk read error");
        if (std::fwrite(buffer, 1, n, out) != n) fail(backupName, Reason(LastError()));
        if (first && !Step(TSaveStep::BackupCopy)) fail(backupName, "Disk write error");
        if (n == 0) break;
    }
    std::fclose(in);
    if (reason.empty() && !FlushToDisk(out)) fail(backupName, Reason(LastError()));
    if (std::fclose(out) != 0) fail(backupName, Reason(LastError()));
    std::error_code ec;
    const auto perms = fs::status(file, ec).permissions();
    if (!ec && reason.empty()) fs::permissions(temp, perms, ec);
    if (ec) fail(backupName, Reason(ec));
    if (!reason.empty()) {
        fs::remove(temp, ec);
        throw EBackupError(fault, reason);
    }
}

// The file opened for reading; throws EFOpenError when that cannot be done.
std::FILE* OpenForReading(const fs::path& path, const std::string& fileName) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw EFOpenError(fileName);
    std::FILE* f = OpenFile(path, "rb");
    if (!f) throw EFOpenError(fileName);
    return f;
}

}  // namespace

std::string ReadFileBytes(const std::string& fileName) {
    const fs::path path = PathOf(fileName);
    std::FILE* f = OpenForReading(path, fileName);
    // Sized once from the file, so a large script is not copied while the text grows.
    std::string bytes;
    std::error_code sizeError;
    const auto size = fs::file_size(path, sizeError);
    if (!sizeError) {
        bytes.resize(size);
        bytes.resize(std::fread(bytes.data(), 1, size, f));
    }
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw EInOutError("Disk read error");
    return bytes;
}

void ReadFilePieces(const std::string& fileName,
                    const std::function<bool(std::string_view)>& piece) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(OpenForReading(PathOf(fileName), fileName),
                                                            std::fclose);
    // Small enough to stay in the processor's cache while its lines are read.
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
        if (!piece(std::string_view(buffer, n))) return;
    if (std::ferror(f.get()) != 0) throw EInOutError("Disk read error");
}

void ReplaceFile(const std::string& fileName, std::string_view bytes) {
    ReplaceFileWith(fileName, [&](const TBytesOut& out) { out(bytes); });
}

void ReplaceFileWith(const std::string& requestedName,
                     const std::function<void(const TBytesOut&)>& write) {
    // A read-only file stays as it is, for every user, as a read-only attribute would.
    if (FileIsReadOnly(requestedName)) throw EFOpenError(requestedName);
    // Through a link, the file it points to is replaced and the link stays.
    std::error_code ec;
    const fs::path file = BehindLinks(PathOf(requestedName));
    const fs::path temp = TempNameBeside(file);
    std::FILE* f = CreateNewFile(temp);
    if (!f) throw EFOpenError(requestedName);

    bool ok = true;
    try {
        write([&](std::string_view bytes) {
            ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        });
    } catch (...) {
        std::fclose(f);
        std::error_code removeError;
        fs::remove(temp, removeError);
        throw;
    }
    ok = FlushToDisk(f) && ok;
    ok = (std::fclose(f) == 0) && ok;

    if (ok) {
        const auto old = fs::status(file, ec);
        if (!ec && fs::exists(old)) fs::permissions(temp, old.permissions(), ec);
        ok = Step(TSaveStep::ReplaceMove) && !MoveOver(temp, file);
    }
    if (!ok) {
        fs::remove(temp, ec);
        throw EInOutError("Disk write error");
    }
    Step(TSaveStep::ReplaceDone);
}

TSaveStepHook SaveStepHook = nullptr;

void KeepBackup(const std::string& fileName) {
    const fs::path file = BehindLinks(PathOf(fileName));
    std::error_code ec;
    const auto st = fs::status(file, ec);
    if (st.type() == fs::file_type::not_found || ec == std::errc::no_such_file_or_directory ||
        ec == std::errc::not_a_directory)
        return;  // nothing to keep
    if (ec) throw EBackupError(fileName, Reason(ec));
    if (!fs::is_regular_file(st)) throw EBackupError(fileName, "Not a file");
    if (IsReadOnly(file)) return;  // the save will not replace it

    fs::path backup = file;
    backup += ".bak";
    const std::string backupName = NameOf(backup);
    if (fs::is_directory(backup, ec)) throw EBackupError(backupName, "Not a file");
    // The user's protection holds even where the system would let a move replace the file.
    if (IsReadOnly(backup)) throw EBackupError(backupName, "File is read-only");

    const fs::path temp = TempNameBeside(backup);
    if (!Step(TSaveStep::BackupLink) || HardLink(file, temp))
        CopyForBackup(file, fileName, temp, backupName);
    if (!Step(TSaveStep::BackupMove)) {
        fs::remove(temp, ec);
        throw EBackupError(backupName, "Disk write error");
    }
    if (const auto why = MoveOver(temp, backup)) {
        fs::remove(temp, ec);
        throw EBackupError(backupName, Reason(why));
    }
    Step(TSaveStep::BackupKept);
}

bool FileIsReadOnly(const std::string& fileName) { return IsReadOnly(PathOf(fileName)); }

bool FileCanOpenReadWrite(const std::string& fileName) {
    const fs::path path = PathOf(fileName);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || FileIsReadOnly(fileName)) return false;
    std::FILE* f = OpenFile(path, "r+b");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool FileCanOpenForReading(const std::string& fileName) {
    const fs::path path = PathOf(fileName);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::FILE* f = OpenFile(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

TFileAccess FileAccessForReading(const std::string& fileName) {
    const fs::path path = PathOf(fileName);
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found || ec == std::errc::no_such_file_or_directory ||
        ec == std::errc::not_a_directory)
        return TFileAccess::Missing;
    if (ec || !fs::is_regular_file(st)) return TFileAccess::Unreadable;
    std::FILE* f = OpenFile(path, "rb");
    if (!f) return TFileAccess::Unreadable;
    std::fclose(f);
    return TFileAccess::Readable;
}

std::FILE* OpenFileForReading(const std::string& fileName) {
    const fs::path path = PathOf(fileName);
    std::error_code ec;
    if (fs::is_directory(path, ec)) return nullptr;
    return OpenFile(path, "rb");
}

std::string GetCurrentDir() {
    std::error_code ec;
    auto p = fs::current_path(ec);
    return ec ? std::string() : NameOf(p);
}

void SetCurrentDir(const std::string& dir) {
    std::error_code ec;
    fs::current_path(PathOf(dir), ec);
    if (ec) throw EInOutError("I/O error " + std::to_string(ec.value()));
}

std::string UserDataFolder() {
#ifdef _WIN32
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (!appData || !*appData) return {};
    return NameOf(fs::path(appData) / L"daro-editor");
#else
    std::string base;
    // The XDG rule: a relative XDG_DATA_HOME is to be passed over.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        return {};
    }
    return base + "/daro-editor";
#endif
}

void MakeFolders(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(PathOf(dir), ec);
    if (ec || !fs::is_directory(PathOf(dir))) {
        throw EInOutError(dir + ": " + (ec ? ec.message() : std::string("Not a folder")));
    }
}

std::string FileNameText(const std::string& name) {
#ifdef _WIN32
    return FromWide(PathOf(name).native(), CP_UTF8);
#else
    return name;
#endif
}
