// Arbitrary bytes as an audio track, through our own reader of WAV headers, which judges
// the tracks a script names in the build without libsndfile (Windows). A track comes from
// the designer's disk and may be damaged or of any kind; the reader must answer every
// file with a verdict, never crash, read out of bounds or hang. The reader takes a path,
// so each input is written to one file of this process's own first.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "WavProbe.h"

namespace {

std::string trackPath;

void Fail(const char* what) {
    std::fprintf(stderr, "fault: %s\n", what);
    std::abort();
}

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(trackPath).parent_path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string folder = (std::filesystem::temp_directory_path() / "fuzz-wav-XXXXXX").string();
    if (!mkdtemp(folder.data())) Fail("no folder for the track");
    trackPath = folder + "/track.wav";
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new file each time: truncating one makes some file systems write it to disk.
    unlink(trackPath.c_str());
    const int fd = open(trackPath.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) Fail("the track cannot be written");
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) Fail("the track cannot be written");
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    const auto fault = RiffWavFault(trackPath);
    if (fault && fault->empty()) Fail("a track refused with no reason");
    return 0;
}
