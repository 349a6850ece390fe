/*
 * Passes the arguments and both output streams to RunDaroScript and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "DaroScript.h"
#include "StandardStreams.h"

int main(int argc, char** argv) {
    // Must come before any input or output on the standard streams.
    std::ios::sync_with_stdio(false);
    TStandardStreams streams;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunDaroScript(args, streams.Out(), streams.Err());
}
