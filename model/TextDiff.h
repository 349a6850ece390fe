#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "LineList.h"

// One line of two texts compared: in both, only in the old one, or only in the new one.
struct TDiffLine {
    enum class Kind { Same, Removed, Added };
    Kind Type = Kind::Same;
    // The line's number in the old text and in the new one, counted from 1; 0 in the text
    // that does not have it.
    std::size_t OldLine = 0;
    std::size_t NewLine = 0;
};

// Two texts compared line by line.
struct TTextDiff {
    // Every line of both texts in order; in a change the removed lines come before the added.
    std::vector<TDiffLine> Lines;
    std::size_t Removed = 0;
    std::size_t Added = 0;
    // Of the lines removed, the comments (";" first after blanks): what the designer
    // wrote by hand and a normalised text drops.
    std::size_t RemovedComments = 0;
    // The texts differ throughout: too far apart to pair their lines within a bounded
    // effort, every old line is taken as removed and every new one as added.
    bool Throughout = false;

    bool Equal() const { return Removed == 0 && Added == 0; }
};

// Compares the texts by a shortest edit script (Myers' O(NP) algorithm). The lines both
// share at their start and end are paired first; a middle whose script would cost too much
// is compared level block by level block ("[Level]" starts a block) when both have as many
// blocks, and otherwise said to differ throughout, so that no pair of texts takes long.
TTextDiff DiffLines(const TLines& before, const TLines& after);

// The comparison as a unified diff: "--- oldName", "+++ newName", then hunks
// ("@@ -a,b +c,d @@") with `context` unchanged lines around each change; every line ends
// with "\n" and the texts' bytes are as they are. Empty when the texts are equal.
std::string UnifiedDiff(const TLines& before, const TLines& after, const TTextDiff& diff,
                        std::string_view oldName, std::string_view newName, std::size_t context = 3);

// The same for two texts held whole, split into lines as SplitLines splits them. The lines
// they share byte for byte at their start and end are only passed over, never split: a
// small change to a large text costs about one pass over its bytes.
std::string UnifiedDiff(std::string_view before, std::string_view after, std::string_view oldName,
                        std::string_view newName, std::size_t context = 3);
