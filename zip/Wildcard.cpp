// The wildcard matcher. Match walks pattern and text side by side; at a star it hands the
// rest to MatchAfterStar, which tries the rest of the pattern at every position of the text
// that the star could stop at, while the star's absorb set (if it has one) allows the
// characters passed over. Both sides are lower-cased once, at the entry points.
#include "zip/Wildcard.h"
#include "zip/AsciiCase.h"

#include <bitset>
#include <string>

namespace {

constexpr char kStar = '*';
constexpr char kAnyOne = '?';
constexpr char kSetOpen = '<';
constexpr char kSetClose = '>';
constexpr char kRangeDash = '-';

bool IsNegation(char c) { return c == '!' || c == '^'; }
unsigned char Code(char c) { return static_cast<unsigned char>(c); }

// The characters a star may pass over; an empty set allows every character.
struct AbsorbSet {
    std::bitset<256> members;
    bool negated = false;

    bool Allows(char c) const { return members.none() || members.test(Code(c)) != negated; }
    void AddRange(char low, char high) {
        for (unsigned code = Code(low); code <= Code(high); ++code) members.set(code);
    }
};

// A range element "lo-hi" starts at `at` when a dash follows and something other than the
// set's end comes after the dash.
bool IsRangeAt(std::string_view pattern, size_t at) {
    return at + 2 < pattern.size() && pattern[at + 1] == kRangeDash && pattern[at + 2] != kSetClose;
}

// Reads the set of a star whose '<' is at `open`. Returns the position after its '>', or
// npos when the set never closes.
size_t ReadStarSet(std::string_view pattern, size_t open, AbsorbSet& set) {
    size_t at = open + 1;
    if (at < pattern.size() && IsNegation(pattern[at])) {
        set.negated = true;
        ++at;
    }
    while (at < pattern.size() && pattern[at] != kSetClose) {
        if (IsRangeAt(pattern, at)) {
            if (Code(pattern[at + 2]) >= Code(pattern[at])) set.AddRange(pattern[at], pattern[at + 2]);
            at += 3;
        } else {
            set.AddRange(pattern[at], pattern[at]);
            ++at;
        }
    }
    return at < pattern.size() ? at + 1 : std::string_view::npos;
}

// Tests `c` against the set whose '<' is at `p`. On acceptance returns Match and moves `p`
// onto the set's '>'; else SetMismatch or BadPattern.
WildcardCode MatchSet(std::string_view pattern, size_t& p, char c) {
    size_t at = p + 1;
    const bool negated = at < pattern.size() && IsNegation(pattern[at]);
    if (negated) ++at;
    if (at < pattern.size() && pattern[at] == kSetClose) return WildcardCode::BadPattern;

    bool accepted = false;
    while (!accepted) {
        if (at >= pattern.size()) return WildcardCode::BadPattern;
        if (pattern[at] == kSetClose) break;
        if (at + 1 < pattern.size() && pattern[at + 1] == kRangeDash) {
            if (at + 2 >= pattern.size() || pattern[at + 2] == kSetClose) return WildcardCode::BadPattern;
            accepted = Code(pattern[at]) <= Code(c) && Code(c) <= Code(pattern[at + 2]);
            if (!accepted) at += 3;
        } else {
            accepted = pattern[at] == c;
            if (!accepted) ++at;
        }
    }
    if (accepted == negated) return WildcardCode::SetMismatch;
    const size_t close = pattern.find(kSetClose, at);
    if (close == std::string_view::npos) return WildcardCode::BadPattern;
    p = close;
    return WildcardCode::Match;
}

WildcardCode MatchAfterStarLowered(std::string_view pattern, std::string_view text,
                                   const AbsorbSet& absorb);

// Match on lower-cased pattern and text.
WildcardCode MatchLowered(std::string_view pattern, std::string_view text) {
    if (pattern == "*") return WildcardCode::Match;
    size_t t = 0;
    for (size_t p = 0; p < pattern.size(); ++p, ++t) {
        if (t >= text.size()) {
            const bool lastIsStar = pattern[p] == kStar && p + 1 == pattern.size();
            return lastIsStar ? WildcardCode::Match : WildcardCode::Abort;
        }
        switch (pattern[p]) {
        case kStar: {
            AbsorbSet absorb;
            size_t rest = p + 1;
            if (rest < pattern.size() && pattern[rest] == kSetOpen) {
                rest = ReadStarSet(pattern, rest, absorb);
                if (rest == std::string_view::npos) return WildcardCode::BadPattern;
            }
            return MatchAfterStarLowered(pattern.substr(rest), text.substr(t), absorb);
        }
        case kSetOpen: {
            const WildcardCode code = MatchSet(pattern, p, text[t]);
            if (code != WildcardCode::Match) return code;
            break;
        }
        case kAnyOne:
            break;
        default:
            if (pattern[p] != text[t]) return WildcardCode::LiteralMismatch;
        }
    }
    return t >= text.size() ? WildcardCode::Match : WildcardCode::TextLeft;
}

// The rest of the pattern after a star (and its set), tried at each position of the text.
WildcardCode MatchAfterStarLowered(std::string_view pattern, std::string_view text,
                                   const AbsorbSet& absorb) {
    size_t i = 0;
    size_t j = 0;
    for (; i < pattern.size() && (pattern[i] == kStar || pattern[i] == kAnyOne); ++i) {
        if (pattern[i] != kAnyOne) continue;
        if (j >= text.size()) return WildcardCode::Abort;  // a '?' with no character left
        ++j;
    }
    if (i >= pattern.size() && !pattern.empty()) return WildcardCode::Match;
    if (j >= text.size()) return WildcardCode::Abort;

    const std::string_view rest = pattern.substr(i);
    for (; j < text.size(); ++j) {
        if (!rest.empty() && (rest.front() == text[j] || rest.front() == kSetOpen)) {
            const WildcardCode code = MatchLowered(rest, text.substr(j));
            if (code == WildcardCode::Match || code == WildcardCode::BadPattern) return code;
        }
        if (!absorb.Allows(text[j])) return WildcardCode::Abort;
    }
    // The star absorbed all the text: a match only when nothing of the pattern follows it.
    return rest.empty() ? WildcardCode::Match : WildcardCode::Abort;
}

}  // namespace

WildcardCode Match(std::string_view pattern, std::string_view text) {
    return MatchLowered(LowerAscii(pattern), LowerAscii(text));
}

WildcardCode MatchAfterStar(std::string_view pattern, std::string_view text) {
    return MatchAfterStarLowered(LowerAscii(pattern), LowerAscii(text), AbsorbSet{});
}

bool IsMatch(std::string_view pattern, std::string_view text) {
    return Match(pattern, text) == WildcardCode::Match;
}
