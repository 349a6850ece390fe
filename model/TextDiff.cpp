#include "TextDiff.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// Compares two lists of lines, each a TLines or a TLineViews.
template <typename TSide>
class TDiffer {
public:
    TDiffer(const TSide& before, const TSide& after) : before_(before), after_(after) {}

    TTextDiff Run() {
        // The lines both share at their start and end, compared as text: a small change to a
        // large text costs no more than this one pass.
        const std::size_t na = before_.size(), nb = after_.size();
        diff_.Lines.reserve(na + nb);
        std::size_t prefix = 0;
        while (prefix < na && prefix < nb && Line(before_, prefix) == Line(after_, prefix))
            ++prefix;
        std::size_t suffix = 0;
        while (suffix < na - prefix && suffix < nb - prefix &&
               Line(before_, na - 1 - suffix) == Line(after_, nb - 1 - suffix))
            ++suffix;
        Same(0, 0, prefix);
        const std::size_t aEnd = na - suffix, bEnd = nb - suffix;
        Intern(prefix, aEnd, bEnd);
        if (!Middle(prefix, aEnd, prefix, bEnd, true)) {
            // Not to be paired within the budget: all of it replaced.
            diff_.Throughout = true;
            Replace(prefix, aEnd, prefix, bEnd);
        }
        Same(aEnd, bEnd, suffix);
        return std::move(diff_);
    }

private:
    static std::string_view Line(const TSide& lines, std::size_t i) { return lines[i]; }

    // The middle's lines become numbers, equal lines the same number: the search compares
    // numbers. Both sides' middles start at `first`.
    void Intern(std::size_t first, std::size_t aEnd, std::size_t bEnd) {
        first_ = first;
        std::unordered_map<std::string_view, std::uint32_t> ids;
        ids.reserve((aEnd - first) + (bEnd - first));
        const auto intern = [&](const TSide& lines, std::size_t end, TIds& out,
                                std::vector<bool>& headers) {
            out.reserve(end - first);
            headers.reserve(end - first);
            for (std::size_t i = first; i < end; ++i) {
                const std::string_view line = lines[i];
                out.push_back(
                    ids.try_emplace(line, static_cast<std::uint32_t>(ids.size())).first->second);
                headers.push_back(IsLevelHeader(line));
            }
        };
        intern(before_, aEnd, a_, headersA_);
        intern(after_, bEnd, b_, headersB_);
    }
    std::uint32_t IdA(std::size_t a) const { return a_[a - first_]; }
    std::uint32_t IdB(std::size_t b) const { return b_[b - first_]; }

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
        for (std::size_t a = a0; a < a1; ++a) ++count[IdA(a)];
        for (std::size_t b = b0; b < b1; ++b) --count[IdB(b)];
        std::uint64_t unmatched = 0;
        for (const auto& [id, n] : count) unmatched += static_cast<std::uint64_t>(n < 0 ? -n : n);
        const std::uint64_t delta = (a1 - a0) > (b1 - b0) ? (a1 - a0) - (b1 - b0) : (b1 - b0) - (a1 - a0);
        return unmatched > delta ? (unmatched - delta) / 2 : 0;
    }

    // Compares before[a0, a1) with after[b0, b1); false when that would cost more than the
    // budget.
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
        const auto starts = [this](const std::vector<bool>& headers, std::size_t from,
                                   std::size_t to) {
            std::vector<std::size_t> s{from};
            for (std::size_t i = from; i < to; ++i)
                if (headers[i - first_] && i != from) s.push_back(i);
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
        const auto at = [](const TIds& ids, std::size_t i) {
            return ids.begin() + static_cast<std::ptrdiff_t>(i);
        };
        const TIds a(at(a_, a0 - first_), at(a_, a1 - first_));
        const TIds b(at(b_, b0 - first_), at(b_, b1 - first_));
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

    const TSide& before_;
    const TSide& after_;
    std::size_t first_ = 0;  // where both middles start; a_, b_ and the headers begin there
    TIds a_, b_;
    std::vector<bool> headersA_, headersB_;
    TTextDiff diff_;
};

using TLineViews = std::vector<std::string_view>;

TLineViews SplitLineViews(std::string_view text) {
    TLineViews lines;
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

// How many bytes a and b share at their start, of the first n; a page at a time.
std::size_t CommonPrefix(const char* a, const char* b, std::size_t n) {
    constexpr std::size_t page = 4096;
    std::size_t i = 0;
    while (n - i >= page && std::memcmp(a + i, b + i, page) == 0) i += page;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// How many bytes the texts ending at aEnd and bEnd share at their end, of the last n.
std::size_t CommonSuffix(const char* aEnd, const char* bEnd, std::size_t n) {
    constexpr std::size_t page = 4096;
    std::size_t i = 0;
    while (n - i >= page && std::memcmp(aEnd - i - page, bEnd - i - page, page) == 0) i += page;
    while (i < n &&
           aEnd[-1 - static_cast<std::ptrdiff_t>(i)] == bEnd[-1 - static_cast<std::ptrdiff_t>(i)])
        ++i;
    return i;
}

// Where the line whose end starts at `end` is followed by the next: past its CR LF, CR or LF.
std::size_t PastLineEnd(std::string_view text, std::size_t end) {
    if (end == text.size()) return end;
    return text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
}

// The start of the line after the first LF from `from` on; the text's end without one.
std::size_t LineAfterLf(std::string_view text, std::size_t from) {
    const auto lf = text.find('\n', from);
    return lf == std::string_view::npos ? text.size() : lf + 1;
}

// "a,b" of a hunk's header; GNU's form: the count left out when it is 1, and a range of
// no lines named by the line before it.
std::string Range(std::size_t first, std::size_t count) {
    if (count == 1) return std::to_string(first);
    return std::to_string(count == 0 ? first - 1 : first) + "," + std::to_string(count);
}

// `skipped` lines of both texts come before those compared: the hunks' line numbers count them.
template <typename TSide>
std::string Unified(const TSide& before, const TSide& after, const TTextDiff& diff,
                    std::string_view oldName, std::string_view newName, std::size_t context,
                    std::size_t skipped = 0) {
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
        std::size_t oldFirst = skipped + 1, newFirst = skipped + 1, oldCount = 0, newCount = 0;
        for (std::size_t j = start; j-- > 0;)
            if (lines[j].OldLine) {
                oldFirst = skipped + lines[j].OldLine + 1;
                break;
            }
        for (std::size_t j = start; j-- > 0;)
            if (lines[j].NewLine) {
                newFirst = skipped + lines[j].NewLine + 1;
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

}  // namespace

TTextDiff DiffLines(const TLines& before, const TLines& after) {
    return TDiffer(before, after).Run();
}

std::string UnifiedDiff(const TLines& before, const TLines& after, const TTextDiff& diff,
                        std::string_view oldName, std::string_view newName, std::size_t context) {
    return Unified(before, after, diff, oldName, newName, context);
}

std::string UnifiedDiff(std::string_view before, std::string_view after, std::string_view oldName,
                        std::string_view newName, std::size_t context) {
    // A NUL ends a text, as for SplitLines.
    before = before.substr(0, before.find('\0'));
    after = after.substr(0, after.find('\0'));
    const std::size_t na = before.size(), nb = after.size(), shorter = std::min(na, nb);
    // The bytes both start with, back to a line's start: what follows a LF starts a line in
    // both texts, and the bytes before it split alike.
    const std::size_t same = CommonPrefix(before.data(), after.data(), shorter);
    const std::size_t lineStart =
        same == 0 ? 0 : before.rfind('\n', same - 1) + 1;  // npos + 1 is 0
    // From there, the lines both have alike (their line ends may differ): where each text's
    // first line that differs starts, so that the end both share is looked for after it only.
    std::size_t pa = lineStart, pb = lineStart;
    for (;;) {
        const char* ea = FindLineEnd(before.data() + pa, before.data() + na);
        const char* eb = FindLineEnd(after.data() + pb, after.data() + nb);
        if (pa == na || pb == nb ||
            std::string_view(before.data() + pa, ea) != std::string_view(after.data() + pb, eb))
            break;
        pa = PastLineEnd(before, static_cast<std::size_t>(ea - before.data()));
        pb = PastLineEnd(after, static_cast<std::size_t>(eb - after.data()));
    }
    if (pa == na && pb == nb) return {};
    // The compared part starts `context` lines earlier, for the hunk around the first change.
    std::size_t start = lineStart;
    for (std::size_t n = 0; n < context && start > 0; ++n)
        start = start < 2 ? 0 : before.rfind('\n', start - 2) + 1;
    // The bytes both end with, after those lines, from the start of a line on; and `context`
    // lines more, for the hunk around the last change.
    const std::size_t suffix =
        CommonSuffix(before.data() + na, after.data() + nb, std::min(na - pa, nb - pb));
    std::size_t end = na;
    if (suffix > 0) {
        end = LineAfterLf(before, na - suffix);
        for (std::size_t n = 0; n < context && end < na; ++n) end = LineAfterLf(before, end);
    }
    const std::size_t kept = na - end;  // the same last bytes of both

    const TLineViews a = SplitLineViews(before.substr(start, end - start));
    const TLineViews b = SplitLineViews(after.substr(start, nb - kept - start));
    std::size_t skipped = 0;
    ForEachLine(before.substr(0, start), [&](std::string_view) { ++skipped; });
    return Unified(a, b, TDiffer(a, b).Run(), oldName, newName, context, skipped);
}
