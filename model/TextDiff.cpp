#include "TextDiff.h"

#include <algorithm>
#include <cstdint>
#include <dtl/dtl.hpp>
#include <unordered_map>

namespace {

// The most the shortest edit script may cost, in steps of its search ((M + N) * P): a few
// tenths of a second. Past it the texts are compared block by block, or not at all.
constexpr std::uint64_t Budget = 60'000'000;

using TIds = std::vector<std::uint32_t>;

bool IsComment(std::string_view line) {
    const auto first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == ';';
}

bool IsLevelHeader(std::string_view line) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    line.remove_prefix(first);
    line = line.substr(0, line.find_last_not_of(" \t") + 1);
    constexpr std::string_view header = "[level]";
    if (line.size() != header.size()) return false;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const char c = line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] - 'A' + 'a') : line[i];
        if (c != header[i]) return false;
    }
    return true;
}

class TDiffer {
public:
    TDiffer(const TLines& before, const TLines& after) : before_(before), after_(after) {
        // Lines become numbers, equal lines the same number: the search compares numbers.
        std::unordered_map<std::string_view, std::uint32_t> ids;
        ids.reserve(before.size() + after.size());
        const auto intern = [&ids](const TLines& lines, TIds& out, std::vector<bool>& headers) {
            out.reserve(lines.size());
            headers.reserve(lines.size());
            for (const std::string& line : lines) {
                out.push_back(ids.try_emplace(line, static_cast<std::uint32_t>(ids.size())).first->second);
                headers.push_back(IsLevelHeader(line));
            }
        };
        intern(before, a_, headersA_);
        intern(after, b_, headersB_);
    }

    TTextDiff Run() {
        std::size_t prefix = 0;
        while (prefix < a_.size() && prefix < b_.size() && a_[prefix] == b_[prefix]) ++prefix;
        std::size_t suffix = 0;
        while (suffix < a_.size() - prefix && suffix < b_.size() - prefix &&
               a_[a_.size() - 1 - suffix] == b_[b_.size() - 1 - suffix])
            ++suffix;
        Same(0, 0, prefix);
        const std::size_t aEnd = a_.size() - suffix, bEnd = b_.size() - suffix;
        if (!Middle(prefix, aEnd, prefix, bEnd, true)) {
            // Not to be paired within the budget: all of it replaced.
            diff_.Throughout = true;
            Replace(prefix, aEnd, prefix, bEnd);
        }
        Same(aEnd, bEnd, suffix);
        return std::move(diff_);
    }

private:
    void Same(std::size_t a, std::size_t b, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            diff_.Lines.push_back({TDiffLine::Kind::Same, a + i + 1, b + i + 1});
    }
    void Remove(std::size_t a) {
        diff_.Lines.push_back({TDiffLine::Kind::Removed, a + 1, 0});
        ++diff_.Removed;
        if (IsComment(before_[a])) ++diff_.RemovedComments;
    }
    void Add(std::size_t b) {
        diff_.Lines.push_back({TDiffLine::Kind::Added, 0, b + 1});
        ++diff_.Added;
    }
    void Replace(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        for (std::size_t a = a0; a < a1; ++a) Remove(a);
        for (std::size_t b = b0; b < b1; ++b) Add(b);
    }

    // A lower bound of P, the search's rounds: lines one side has more often than the
    // other must be removed or added whatever the script.
    std::uint64_t LeastRounds(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) const {
        std::unordered_map<std::uint32_t, std::int64_t> count;
        for (std::size_t a = a0; a < a1; ++a) ++count[a_[a]];
        for (std::size_t b = b0; b < b1; ++b) --count[b_[b]];
        std::uint64_t unmatched = 0;
        for (const auto& [id, n] : count) unmatched += static_cast<std::uint64_t>(n < 0 ? -n : n);
        const std::uint64_t delta = (a1 - a0) > (b1 - b0) ? (a1 - a0) - (b1 - b0) : (b1 - b0) - (a1 - a0);
        return unmatched > delta ? (unmatched - delta) / 2 : 0;
    }

    // Compares a_[a0, a1) with b_[b0, b1); false when that would cost more than the budget.
    bool Middle(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1, bool byBlocks) {
        if (a0 == a1 || b0 == b1) {
            Replace(a0, a1, b0, b1);
            return true;
        }
        const std::uint64_t size = (a1 - a0) + (b1 - b0);
        if (size * (LeastRounds(a0, a1, b0, b1) + 1) <= Budget) {
            Script(a0, a1, b0, b1);
            return true;
        }
        return byBlocks && ByBlocks(a0, a1, b0, b1);
    }

    // Level block by level block, when both sides have as many: the designer's script
    // against the same script written anew differs on nearly every line, but level for level.
    bool ByBlocks(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        const auto starts = [](const std::vector<bool>& headers, std::size_t from, std::size_t to) {
            std::vector<std::size_t> s{from};
            for (std::size_t i = from; i < to; ++i)
                if (headers[i] && i != from) s.push_back(i);
            s.push_back(to);
            return s;
        };
        const auto as = starts(headersA_, a0, a1), bs = starts(headersB_, b0, b1);
        if (as.size() != bs.size() || as.size() < 3) return false;
        for (std::size_t i = 0; i + 1 < as.size(); ++i) {
            // A block pair past the budget on its own is replaced whole.
            if (!Middle(as[i], as[i + 1], bs[i], bs[i + 1], false)) Replace(as[i], as[i + 1], bs[i], bs[i + 1]);
        }
        return true;
    }

    void Script(std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        const TIds a(a_.begin() + static_cast<std::ptrdiff_t>(a0), a_.begin() + static_cast<std::ptrdiff_t>(a1));
        const TIds b(b_.begin() + static_cast<std::ptrdiff_t>(b0), b_.begin() + static_cast<std::ptrdiff_t>(b1));
        dtl::Diff<std::uint32_t, TIds> d(a, b);
        d.compose();
        // The script's runs as they come; in a change the removed lines go first.
        std::vector<std::size_t> removed, added;
        const auto flush = [&] {
            for (std::size_t r : removed) Remove(r);
            for (std::size_t n : added) Add(n);
            removed.clear();
            added.clear();
        };
        for (const auto& [id, info] : d.getSes().getSequence()) {
            (void)id;
            switch (info.type) {
                case dtl::SES_DELETE:
                    removed.push_back(a0 + static_cast<std::size_t>(info.beforeIdx) - 1);
                    break;
                case dtl::SES_ADD:
                    added.push_back(b0 + static_cast<std::size_t>(info.afterIdx) - 1);
                    break;
                default:
                    flush();
                    Same(a0 + static_cast<std::size_t>(info.beforeIdx) - 1, b0 + static_cast<std::size_t>(info.afterIdx) - 1, 1);
                    break;
            }
        }
        flush();
    }

    const TLines& before_;
    const TLines& after_;
    TIds a_, b_;
    std::vector<bool> headersA_, headersB_;
    TTextDiff diff_;
};

// "a,b" of a hunk's header; GNU's form: the count left out when it is 1, and a range of
// no lines named by the line before it.
std::string Range(std::size_t first, std::size_t count) {
    if (count == 1) return std::to_string(first);
    return std::to_string(count == 0 ? first - 1 : first) + "," + std::to_string(count);
}

}  // namespace

TTextDiff DiffLines(const TLines& before, const TLines& after) { return TDiffer(before, after).Run(); }

std::string UnifiedDiff(const TLines& before, const TLines& after, const TTextDiff& diff,
                        std::string_view oldName, std::string_view newName, std::size_t context) {
    if (diff.Equal()) return {};
    std::string out;
    out.append("--- ").append(oldName).append("\n+++ ").append(newName).append("\n");
    const auto& lines = diff.Lines;
    const std::size_t n = lines.size();
    std::size_t i = 0;
    while (i < n) {
        // The next change, and the hunk around it: changes closer than twice the context
        // share one hunk.
        while (i < n && lines[i].Type == TDiffLine::Kind::Same) ++i;
        if (i == n) break;
        const std::size_t start = i >= context ? i - context : 0;
        std::size_t end = i;
        for (;;) {
            while (end < n && lines[end].Type != TDiffLine::Kind::Same) ++end;
            std::size_t next = end;
            while (next < n && lines[next].Type == TDiffLine::Kind::Same) ++next;
            if (next < n && next - end <= 2 * context) {
                end = next;
                continue;
            }
            end = std::min(n, end + context);
            break;
        }
        // Where each side's lines start: the line after the last one that side had before
        // the hunk.
        std::size_t oldFirst = 1, newFirst = 1, oldCount = 0, newCount = 0;
        for (std::size_t j = start; j-- > 0;)
            if (lines[j].OldLine) {
                oldFirst = lines[j].OldLine + 1;
                break;
            }
        for (std::size_t j = start; j-- > 0;)
            if (lines[j].NewLine) {
                newFirst = lines[j].NewLine + 1;
                break;
            }
        std::string body;
        for (std::size_t j = start; j < end; ++j) {
            const TDiffLine& l = lines[j];
            switch (l.Type) {
                case TDiffLine::Kind::Same:
                    body.append(" ").append(before[l.OldLine - 1]).append("\n");
                    ++oldCount;
                    ++newCount;
                    break;
                case TDiffLine::Kind::Removed:
                    body.append("-").append(before[l.OldLine - 1]).append("\n");
                    ++oldCount;
                    break;
                case TDiffLine::Kind::Added:
                    body.append("+").append(after[l.NewLine - 1]).append("\n");
                    ++newCount;
                    break;
            }
        }
        out.append("@@ -").append(Range(oldFirst, oldCount)).append(" +").append(Range(newFirst, newCount)).append(" @@\n");
        out += body;
        i = end;
    }
    return out;
}
