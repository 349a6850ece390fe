// Arbitrary bytes through the script check, the reader and the writer. The system's own
// errors (EError and its kinds) are expected answers to bad input; anything else that
// escapes, and every crash, leak or undefined behaviour, is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Errors.h"
#include "LineList.h"
#include "TScript.h"

namespace {

// One file per process, created on the first input and overwritten by every later one.
class InputFile {
public:
    InputFile() {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/fuzz-script-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            std::perror("mkstemp");
            std::abort();
        }
        close(fd);
        path_ = pattern;
    }
    ~InputFile() { std::remove(path_.c_str()); }

    const std::string& Write(const std::uint8_t* data, std::size_t size) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
            std::perror(path_.c_str());
            std::abort();
        }
        return path_;
    }

private:
    std::string path_;
};

// Reads as the editor does, then writes out whatever the model came to hold: a read that
// fails half way leaves a model the editor goes on showing and saving.
void ReadAndBuild(TScript& script, const std::string& path) {
    try {
        script.ReadFromFile(path);
    } catch (const EError&) {
    }
    TLines lines;
    script.BuildText(lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static InputFile input;
    const std::string& path = input.Write(data, size);

    bool isScript = false;
    try {
        isScript = IsScriptFile(path);
    } catch (const EError&) {
    }

    TScript script;
    ReadAndBuild(script, path);
    // A script that passes the check is read as the editor reads it: over what the model
    // held before, after a reset.
    if (isScript) {
        script.Reset();
        ReadAndBuild(script, path);
    }
    return 0;
}
