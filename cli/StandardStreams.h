#pragma once

#include <iosfwd>
#include <memory>

// The program's standard output and standard error. What goes through them is UTF-8 text
// (messages) or a script's own bytes (normalise).
//
// On Windows a stream that is a console shows the text through the console's wide-
// character output, so Polish letters come out right whatever the console's code page;
// a redirected stream gets the bytes unchanged, line ends included (no CR is added
// before a LF, as text mode would). Elsewhere these are std::cout and std::cerr.
class TStandardStreams {
public:
    TStandardStreams();
    ~TStandardStreams();  // flushes both
    TStandardStreams(const TStandardStreams&) = delete;
    TStandardStreams& operator=(const TStandardStreams&) = delete;

    std::ostream& Out();
    std::ostream& Err();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
