#include "charsets/UCCase.h"

#include "base/Host.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct CaseRun {
    char32_t first;
    char32_t last;
    /// 0 for a single character, else every how many characters the run maps.
    int stride;
    int delta;
};

#include "charsets/generated/CasePairs.inc"

template <size_t N> char32_t mapped(const CaseRun (&runs)[N], char32_t u)
{
    auto found = std::upper_bound(std::begin(runs), std::end(runs), u,
                                  [](char32_t value, const CaseRun &run) { return value < run.first; });
    if (found == std::begin(runs))
        return u;
    const CaseRun &run = *--found;
    if (u > run.last || (run.stride > 1 && (u - run.first) % static_cast<char32_t>(run.stride) != 0))
        return u;
    return static_cast<char32_t>(static_cast<long>(u) + run.delta);
}

} // namespace

char32_t UCToUpper(char32_t u) { return u < 0x80 ? (u >= 'a' && u <= 'z' ? u - 32 : u) : mapped(toUpperRuns, u); }

char32_t UCToLower(char32_t u) { return u < 0x80 ? (u >= 'A' && u <= 'Z' ? u + 32 : u) : mapped(toLowerRuns, u); }

char32_t ZBFoldCase(char32_t u)
{
    // Search compares a character at every place of the page: the scripts written in two bytes of UTF-8 (Latin,
    // Greek, Cyrillic and their neighbours) are looked up at once.
    static const std::array<char32_t, 0x800> twoByteFolds = [] {
        std::array<char32_t, 0x800> folds{};
        for (char32_t c = 0; c < folds.size(); ++c)
            folds[c] = c >= 'A' && c <= 'Z' ? c + 32 : mapped(foldRuns, c);
        return folds;
    }();
    return u < twoByteFolds.size() ? twoByteFolds[u] : mapped(foldRuns, u);
}
