// Arbitrary bytes through the script check, the reader and the writer, all in memory. The
// system's own errors (EError and its kinds) are expected answers to bad input; anything
// else that escapes, and every crash, leak or undefined behaviour, is a fault. So is any
// disagreement between the two forms of the same work: the lines of the text in pieces (as
// a file is read) and whole, the writer's list of lines and its streamed text.
//
// Every input runs the same steps, so the buffers they fill are kept from one input to the
// next: an allocation under the sanitizers costs more than most of the work on a short input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Errors.h"
#include "LineList.h"
#include "TScript.h"

namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fault: %s\n", what);
    std::abort();
}

// The text fed in pieces of 1 to 16 bytes, their sizes taken from the text itself.
void SplitInPiecesAsWhole(std::string_view text) {
    static std::vector<std::string_view> whole;
    whole.clear();
    ForEachLine(text, [&](std::string_view line) { whole.push_back(line); });
    std::size_t next = 0;
    const auto compare = [&](std::string_view line) {
        Require(next < whole.size() && line == whole[next], "a line of the pieces differs");
        ++next;
    };
    TLineSplitter splitter;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n =
            std::min<std::size_t>(1 + static_cast<unsigned char>(text[at]) % 16, text.size() - at);
        splitter.Feed(text.substr(at, n), compare);
        at += n;
    }
    splitter.Finish(compare);
    Require(next == whole.size(), "the pieces give fewer lines than the whole text");
}

// True when the text is the lines joined, each followed by CR LF, as JoinLines joins them.
bool IsJoined(std::string_view text, const TLines& lines) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (const auto& line : lines) {
        const std::size_t n = line.size();
        if (static_cast<std::size_t>(end - p) < n + 2 || std::memcmp(p, line.data(), n) != 0 ||
            p[n] != '\r' || p[n + 1] != '\n')
            return false;
        p += n + 2;
    }
    return p == end;
}

// Reads as the editor does, then writes out whatever the model came to hold: a read that
// fails half way leaves a model the editor goes on showing and saving.
void ReadAndBuild(TScript& script, std::string_view text, TLines& lines) {
    try {
        script.ReadFromText(text);
    } catch (const EError&) {
    }
    script.BuildText(lines);
    static std::string streamed;
    streamed.clear();
    script.WriteText([&](std::string_view piece) { streamed += piece; });
    Require(IsJoined(streamed, lines), "the streamed text differs from the joined lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SplitInPiecesAsWhole(text);

    const bool isScript = IsScriptText(text);
    TScript script;
    // Freed with the input: a list kept from one input to the next would grow past its
    // earlier length now and then, and libFuzzer takes the allocations that are not freed
    // in the same run for a leak it must look for.
    TLines lines;
    ReadAndBuild(script, text, lines);
    // A script that passes the check is read as the editor reads it: over what the model
    // held before, after a reset.
    if (isScript) {
        script.Reset();
        ReadAndBuild(script, text, lines);
    }
    return 0;
}
