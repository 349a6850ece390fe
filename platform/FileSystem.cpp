#include "FileSystem.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>

#include "Errors.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The file opened for reading; throws EFOpenError when that cannot be done.
std::FILE* OpenForReading(const std::string& fileName) {
    std::error_code ec;
    if (fs::is_directory(fileName, ec)) throw EFOpenError(fileName);
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) throw EFOpenError(fileName);
    return f;
}

}  // namespace

std::string ReadFileBytes(const std::string& fileName) {
    std::FILE* f = OpenForReading(fileName);
    // Sized once from the file, so a large script is not copied while the text grows.
    std::string bytes;
    std::error_code sizeError;
    const auto size = fs::file_size(fileName, sizeError);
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
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(OpenForReading(fileName), std::fclose);
    // Small enough to stay in the processor's cache while its lines are read.
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
        if (!piece(std::string_view(buffer, n))) return;
    if (std::ferror(f.get()) != 0) throw EInOutError("Disk read error");
}

namespace {

// A short name in the same folder, so that even a file whose own name is as long as the
// file system allows can be replaced.
std::string TempNameBeside(const std::string& fileName) {
    static std::mt19937_64 rng{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".~%08llx.tmp",
                  static_cast<unsigned long long>(rng() & 0xFFFFFFFFULL));
    return (fs::path(fileName).parent_path() / name).string();
}

bool FlushToDisk(std::FILE* f) {
    if (std::fflush(f) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

}  // namespace

void ReplaceFile(const std::string& fileName, std::string_view bytes) {
    ReplaceFileWith(fileName, [&](const TBytesOut& out) { out(bytes); });
}

void ReplaceFileWith(const std::string& requestedName,
                     const std::function<void(const TBytesOut&)>& write) {
    // A read-only file stays as it is, for every user, as a read-only attribute would.
    if (FileIsReadOnly(requestedName)) throw EFOpenError(requestedName);
    // Through a link, the file it points to is replaced and the link stays.
    std::error_code ec;
    std::string fileName = requestedName;
    if (fs::is_symlink(requestedName, ec)) {
        const auto target = fs::weakly_canonical(requestedName, ec);
        if (!ec) fileName = target.string();
    }
    const std::string temp = TempNameBeside(fileName);
    std::FILE* f = std::fopen(temp.c_str(), "wbx");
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
        const auto old = fs::status(fileName, ec);
        if (!ec && fs::exists(old)) fs::permissions(temp, old.permissions(), ec);
        ec.clear();
        fs::rename(temp, fileName, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        throw EInOutError("Disk write error");
    }
}

bool FileIsReadOnly(const std::string& fileName) {
    std::error_code ec;
    const auto st = fs::status(fileName, ec);
    if (ec || !fs::exists(st)) return false;
    constexpr auto anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (st.permissions() & anyWrite) == fs::perms::none;
}

bool FileCanOpenReadWrite(const std::string& fileName) {
    std::error_code ec;
    if (!fs::is_regular_file(fileName, ec) || FileIsReadOnly(fileName)) return false;
    std::FILE* f = std::fopen(fileName.c_str(), "r+b");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool FileCanOpenForReading(const std::string& fileName) {
    std::error_code ec;
    if (!fs::is_regular_file(fileName, ec)) return false;
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::string GetCurrentDir() {
    std::error_code ec;
    auto p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

void SetCurrentDir(const std::string& dir) {
    std::error_code ec;
    fs::current_path(dir, ec);
    if (ec) throw EInOutError("I/O error " + std::to_string(ec.value()));
}
