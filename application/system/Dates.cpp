/*
 * Turns date texts into seconds since 1970 in three layers. A lexer makes tokens of the text, a
 * parser with one token of lookahead collects them in a ParseState, and ZBParseDate combines that
 * state with a reference time. Whatever the text leaves out keeps the value the state began with,
 * so the state must be filled from the reference before parsing. The parser checks only the form;
 * ranges are checked later by ZBDateToSeconds, through which both parsed dates and month offsets
 * pass. Failure is -1 throughout, while ZBmktime mostly turns it into 0 for its callers.
 */
#include "application/system/Dates.h"

#include "base/Ascii.h"
#include "base/Trace.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <sys/time.h>
#include <vector>

namespace {

// The words of date texts.

enum class TokenKind {
    DayName,
    MonthName,
    Zone,
    DaylightZone,
    DstWord,
    Meridian,
    MonthUnit,
    SecondsUnit,
    Number,
    SignedNumber,
    End,
    Character,
};

// The meaning of the value depends on the kind: the table's number for a name, zone or unit, ZB_AM
// or ZB_PM for a meridian, the signed amount for a number and the character itself for Character.
struct Token {
    TokenKind kind;
    int64_t value;
};

// A table row. The text must be in lower case, because the lexer lowers every word before it is
// looked up.
struct Word {
    const char *text;
    TokenKind kind;
    int value;
};

// Months carry their number from 1. Days all carry 0, since the parser discards them. The first
// three letters of each name are unique in the table, which lookUpName relies on for
// abbreviations.
constexpr Word monthAndDayNames[] = {
    {"january", TokenKind::MonthName, 1},   {"february", TokenKind::MonthName, 2},
    {"march", TokenKind::MonthName, 3},     {"april", TokenKind::MonthName, 4},
    {"may", TokenKind::MonthName, 5},       {"june", TokenKind::MonthName, 6},
    {"july", TokenKind::MonthName, 7},      {"august", TokenKind::MonthName, 8},
    {"september", TokenKind::MonthName, 9}, {"october", TokenKind::MonthName, 10},
    {"november", TokenKind::MonthName, 11}, {"december", TokenKind::MonthName, 12},
    {"sunday", TokenKind::DayName, 0},      {"monday", TokenKind::DayName, 0},
    {"tuesday", TokenKind::DayName, 0},     {"wednesday", TokenKind::DayName, 0},
    {"thursday", TokenKind::DayName, 0},    {"friday", TokenKind::DayName, 0},
    {"saturday", TokenKind::DayName, 0},
};

// A MonthUnit counts months and a SecondsUnit counts seconds. Years and months are kept apart from
// the rest because their length in seconds varies.
constexpr Word units[] = {
    {"year", TokenKind::MonthUnit, 12},       {"month", TokenKind::MonthUnit, 1},
    {"week", TokenKind::SecondsUnit, 604800}, {"day", TokenKind::SecondsUnit, 86400},
    {"hour", TokenKind::SecondsUnit, 3600},   {"minute", TokenKind::SecondsUnit, 60},
    {"min", TokenKind::SecondsUnit, 60},      {"second", TokenKind::SecondsUnit, 1},
    {"sec", TokenKind::SecondsUnit, 1},
};

/// Minutes west of UTC of the zone's standard time, also for the daylight names. The first match wins.
constexpr Word zones[] = {
    {"gmt", TokenKind::Zone, 0},
    {"ut", TokenKind::Zone, 0},
    {"utc", TokenKind::Zone, 0},
    {"cut", TokenKind::Zone, 0},
    {"z", TokenKind::Zone, 0},
    {"wet", TokenKind::Zone, 0},
    {"bst", TokenKind::DaylightZone, 0},
    {"nst", TokenKind::Zone, 210},
    {"ndt", TokenKind::DaylightZone, 210},
    {"ast", TokenKind::Zone, 240},
    {"adt", TokenKind::DaylightZone, 240},
    {"est", TokenKind::Zone, 300},
    {"edt", TokenKind::DaylightZone, 300},
    {"cst", TokenKind::Zone, 360},
    {"cdt", TokenKind::DaylightZone, 360},
    {"mst", TokenKind::Zone, 420},
    {"mdt", TokenKind::DaylightZone, 420},
    {"pst", TokenKind::Zone, 480},
    {"pdt", TokenKind::DaylightZone, 480},
    {"yst", TokenKind::Zone, 540},
    {"akst", TokenKind::Zone, 540},
    {"ydt", TokenKind::DaylightZone, 540},
    {"akdt", TokenKind::DaylightZone, 540},
    {"hst", TokenKind::Zone, 600},
    {"hast", TokenKind::Zone, 600},
    {"hadt", TokenKind::DaylightZone, 600},
    {"mez", TokenKind::Zone, -60},
    {"cet", TokenKind::Zone, -60},
    {"met", TokenKind::Zone, -60},
    {"mewt", TokenKind::Zone, -60},
    {"ces", TokenKind::DaylightZone, -60},
    {"cest", TokenKind::DaylightZone, -60},
    {"mezt", TokenKind::DaylightZone, -60},
    {"mest", TokenKind::DaylightZone, -60},
    {"mes", TokenKind::DaylightZone, -60},
    {"mesz", TokenKind::DaylightZone, -60},
    {"msz", TokenKind::DaylightZone, -60},
    {"metdst", TokenKind::DaylightZone, -60},
    {"eet", TokenKind::Zone, -120},
    {"msk", TokenKind::Zone, -180},
    {"msd", TokenKind::DaylightZone, -180},
    {"wast", TokenKind::Zone, -480},
    {"hkt", TokenKind::Zone, -480},
    {"cct", TokenKind::Zone, -480},
    {"wadt", TokenKind::DaylightZone, -480},
    {"jst", TokenKind::Zone, -540},
    {"kst", TokenKind::Zone, -540},
    {"kdt", TokenKind::Zone, -540},
    {"cast", TokenKind::Zone, -570},
    {"cadt", TokenKind::DaylightZone, -570},
    {"east", TokenKind::Zone, -600},
    {"eadt", TokenKind::DaylightZone, -600},
    {"nzst", TokenKind::Zone, -720},
    {"nzdt", TokenKind::DaylightZone, -720},
};

template <size_t N> std::optional<Token> lookUp(const Word (&table)[N], std::string_view word)
{
    for (const Word &row : table)
        if (word == row.text)
            return Token{row.kind, row.value};
    return std::nullopt;
}

/// Month and day names: "jan", "jan." and "mon" stand for the whole name; longer words must be whole.
std::optional<Token> lookUpName(std::string_view word)
{
    bool abbreviated = word.size() == 3 || (word.size() == 4 && word[3] == '.');
    for (const Word &row : monthAndDayNames)
        if (abbreviated ? std::string_view(row.text).substr(0, 3) == word.substr(0, 3) : word == row.text)
            return Token{row.kind, row.value};
    return std::nullopt;
}

Token classifyWord(const std::string &word)
{
    if (std::optional<Token> name = lookUpName(word))
        return *name;
    if (std::optional<Token> zone = lookUp(zones, word))
        return *zone;
    if (word == "dst")
        return {TokenKind::DstWord, 0};
    if (std::optional<Token> unit = lookUp(units, word))
        return *unit;
    // A plural falls back to the singular: 'weeks' is looked up as 'week'.
    if (word.size() >= 2 && word.back() == 's')
        if (std::optional<Token> unit = lookUp(units, std::string_view(word).substr(0, word.size() - 1)))
            return *unit;
    // Dots are dropped only after the word as written was not found, so 'a.m.' becomes 'am' and
    // 'e.s.t.' becomes 'est'.
    std::string bare = word;
    std::erase(bare, '.');
    if (bare == "am" || bare == "pm")
        return {TokenKind::Meridian, bare == "am" ? ZB_AM : ZB_PM};
    if (bare.size() != word.size())
        if (std::optional<Token> zone = lookUp(zones, bare))
            return *zone;
    // Such a word passes only where a zone may stand, after a time: '12:00 foo' is noon UTC, while
    // 'foo' alone starts no item and fails.
    return {TokenKind::Zone, 0}; // an unknown word counts as a zone at UTC
}

/// Reads the tokens of a date text one at a time.
class ZBDateLexer {
public:
    explicit ZBDateLexer(std::string_view text) : rest_(text) {}

    // Gives End again and again once the text is used up, so the parser may read its lookahead
    // past the end.
    Token next()
    {
        // No rule of the parser accepts '?', so this token makes the whole text fail.
        if (!skipBlanksAndComments())
            return character('?'); // a comment left open, or holding bytes that no date has
        // A byte outside ASCII ends the text like its real end: what came before it still counts
        // and the rest is not read.
        if (rest_.empty() || !isAscii(rest_[0]))
            return {TokenKind::End, 0};
        char c = rest_[0];
        if (isAsciiDigit(c))
            return {TokenKind::Number, takeDigits()};
        // A sign belongs to a number only if a digit follows at once. '6-11-94' thus gives 6, -11
        // and -94, while '06-Nov-94' gives 6, the character '-', the month and -94.
        if ((c == '+' || c == '-') && rest_.size() > 1 && isAsciiDigit(rest_[1])) {
            rest_.remove_prefix(1);
            int64_t value = takeDigits();
            return {TokenKind::SignedNumber, c == '-' ? -value : value};
        }
        if (isAsciiAlpha(c))
            return classifyWord(takeWord());
        rest_.remove_prefix(1);
        return character(c);
    }

private:
    static Token character(char c) { return {TokenKind::Character, c}; }

    /// Digit runs and words keep their first 19 characters.
    static constexpr size_t kept = 19;

    int64_t takeDigits()
    {
        int64_t value = 0;
        size_t length = 0;
        // The whole run is consumed, so surplus digits do not turn into another number. The bound
        // on the value leaves room for one more digit: multiplying by ten and adding nine cannot
        // overflow.
        for (; length < rest_.size() && isAsciiDigit(rest_[length]); ++length)
            if (length < kept && value <= (INT64_MAX - 9) / 10)
                value = value * 10 + (rest_[length] - '0');
        rest_.remove_prefix(length);
        return value;
    }

    std::string takeWord()
    {
        std::string word;
        size_t length = 0;
        // Dots count as letters, which keeps 'p.m.' and 'Nov.' in one token. Letters beyond the
        // kept ones are consumed but dropped.
        for (; length < rest_.size() && (isAsciiAlpha(rest_[length]) || rest_[length] == '.'); ++length)
            if (length < kept)
                word += ZBToLower(rest_[length]);
        rest_.remove_prefix(length);
        return word;
    }

    /// False when a comment does not end well.
    bool skipBlanksAndComments()
    {
        // Blanks and comments may alternate, so after each comment the loop looks for blanks
        // again.
        for (;;) {
            while (!rest_.empty() && isAsciiSpace(rest_[0]))
                rest_.remove_prefix(1);
            if (!rest_.starts_with('('))
                return true;
            int depth = 0;
            // The first pass consumes the opening '(' and makes the depth 1. Comments nest:
            // '(a(b)c)' goes through the depths 1, 2, 1 and 0, and only the last ')' ends it.
            do {
                if (rest_.empty())
                    return false;
                char c = rest_[0];
                rest_.remove_prefix(1);
                if (c == '\\') {
                    if (rest_.empty())
                        return false;
                    c = rest_[0];
                    rest_.remove_prefix(1);
                    if (c == '\r' || !isAscii(c))
                        return false;
                    // The quoted character is already consumed and leaves the depth alone, so '\)'
                    // does not close the comment.
                    continue;
                }
                if (c == '\r' || !isAscii(c))
                    return false;
                depth += (c == '(') - (c == ')');
            } while (depth > 0);
        }
    }

    // The part not yet read. It is a view, so the text must outlive the lexer and the parser that
    // holds it.
    std::string_view rest_;
};

// The parse.

struct ParseState {
    ZBMeridian meridian = ZB_24;
    int64_t year = 0, month = 0, day = 0;
    int64_t hour = 0, minutes = 0, seconds = 0;
    // Positive to the west, the reverse of the sign in a text: '+0100' is stored as -60.
    int minutes_west = 0;
    ZBDstMode dst = ZB_DST_MAYBE;
    // These only count what was read; ZBParseDate refuses a text with more than one of either.
    int times = 0, dates = 0;
    // Needed besides the totals, because an offset may add up to zero: '0 days' means now, whereas
    // a text with no items means midnight.
    bool relative = false;
    int64_t relative_seconds = 0, relative_months = 0;
};

/// Reads the items of a date text into the state: times, dates, zones and relative offsets. Every text that does not
/// have exactly this form fails as a whole.
class ZBDateParser {
public:
    ZBDateParser(std::string_view text, ParseState &state) : lexer_(text), state_(state)
    {
        // Both tokens must be loaded before the first item, since a number is understood only by
        // what follows it.
        token_ = lexer_.next();
        lookahead_ = lexer_.next();
    }

    // Each item that succeeds takes at least one token, so the loop ends. A text without tokens
    // succeeds and leaves the state as it was.
    bool parse()
    {
        while (token_.kind != TokenKind::End)
            if (!item())
                return false;
        return true;
    }

private:
    bool is(TokenKind kind) const { return token_.kind == kind; }
    bool isChar(char c) const { return is(TokenKind::Character) && token_.value == c; }
    bool nextIs(TokenKind kind) const { return lookahead_.kind == kind; }
    bool nextIsChar(char c) const { return nextIs(TokenKind::Character) && lookahead_.value == c; }

    int64_t take()
    {
        int64_t value = token_.value;
        token_ = lookahead_;
        lookahead_ = lexer_.next();
        return value;
    }
    // On a different kind nothing is consumed, so callers can use this both for optional parts
    // and, by testing the result, for required ones.
    std::optional<int64_t> take(TokenKind kind)
    {
        if (!is(kind))
            return std::nullopt;
        return take();
    }
    bool takeChar(char c)
    {
        if (!isChar(c))
            return false;
        take();
        return true;
    }

    bool item()
    {
        switch (token_.kind) {
        case TokenKind::Number: return numberItem();
        case TokenKind::SignedNumber: return relative();
        case TokenKind::MonthName: return monthFirstDate();
        case TokenKind::DayName: return dayFirstDate();
        default: return false;
        }
    }

    // The token after the number picks the form; a number with no telling successor is a time of
    // day.
    bool numberItem()
    {
        if (nextIsChar(':'))
            return clockTime();
        if (nextIsChar('/'))
            return slashDate();
        if (nextIs(TokenKind::MonthName))
            return dayMonthDate();
        // This comes before the plain hour, so a signed number directly after a bare number is the
        // month of a dashed date and not a zone offset.
        if (nextIs(TokenKind::SignedNumber))
            return dashDate();
        if (nextIs(TokenKind::MonthUnit) || nextIs(TokenKind::SecondsUnit))
            return relative();
        int64_t n = take();
        // Up to two digits are an hour, more are hour and minutes: '8' is 8:00 and '930' is 9:30.
        // A lone '1994' gives 19:94, which the later range check refuses.
        if (n < 100) {
            state_.hour = n;
            state_.minutes = 0;
        } else {
            state_.hour = n / 100;
            state_.minutes = n % 100;
        }
        state_.seconds = 0;
        state_.meridian = optionalMeridian();
        return timeDone();
    }

    ZBMeridian optionalMeridian()
    {
        if (std::optional<int64_t> meridian = take(TokenKind::Meridian))
            return static_cast<ZBMeridian>(*meridian);
        return ZB_24;
    }

    /// A signed number as a zone offset (±hhmm) in minutes west.
    std::optional<int> offset()
    {
        std::optional<int64_t> value = take(TokenKind::SignedNumber);
        if (!value)
            return std::nullopt;
        int64_t magnitude = std::llabs(*value);
        // The last two digits are minutes, so '+0175' fails here.
        if (magnitude > 9999 || magnitude % 100 > 59)
            return std::nullopt;
        // '+0130' is read as 130, which gives 1 * 60 + 30 = 90 and so -90 minutes west; '-0500'
        // gives 300.
        int minutes = static_cast<int>(magnitude / 100 * 60 + magnitude % 100);
        return *value < 0 ? minutes : -minutes;
    }

    bool clockTime()
    {
        state_.hour = take();
        takeChar(':');
        std::optional<int64_t> minutes = take(TokenKind::Number);
        if (!minutes)
            return false;
        state_.minutes = *minutes;
        state_.seconds = 0;
        if (isChar(':')) {
            take();
            std::optional<int64_t> seconds = take(TokenKind::Number);
            if (!seconds)
                return false;
            state_.seconds = *seconds;
        }
        // A numeric offset right after the digits means a 24-hour time. timeDone() still looks for
        // a zone, so in '08:49 -0800 PST' the name is accepted too and sets the zone again.
        if (is(TokenKind::SignedNumber)) {
            std::optional<int> zone = offset();
            if (!zone)
                return false;
            state_.meridian = ZB_24;
            state_.dst = ZB_DST_OFF;
            state_.minutes_west = *zone;
        } else {
            state_.meridian = optionalMeridian();
        }
        return timeDone();
    }

    /// A time may be followed by a zone.
    bool timeDone()
    {
        ++state_.times;
        return optionalZone();
    }

    // The zone is optional: without one this succeeds and the state keeps its zone and daylight
    // mode. A named or numeric zone fixes the daylight mode, so the local rules are no longer
    // asked.
    bool optionalZone()
    {
        if (is(TokenKind::Zone)) {
            int value = static_cast<int>(take());
            state_.dst = ZB_DST_OFF;
            if (!is(TokenKind::SignedNumber)) {
                state_.minutes_west = value;
                return true;
            }
            std::optional<int> zone = offset();
            if (value != 0 || !zone) // "GMT+0100" and the like only
                return false;
            state_.minutes_west = *zone;
            return true;
        }
        if (is(TokenKind::DaylightZone)) {
            // The table holds the standard offset and the daylight mode takes the hour off later:
            // noon 'edt' is 12 + 5 - 1 = 16:00 UTC.
            state_.minutes_west = static_cast<int>(take());
            state_.dst = ZB_DST_ON;
            take(TokenKind::DstWord);
            return true;
        }
        if (is(TokenKind::SignedNumber)) {
            std::optional<int> zone = offset();
            if (!zone)
                return false;
            state_.minutes_west = *zone;
            state_.dst = ZB_DST_OFF;
        }
        return true;
    }

    bool dateDone()
    {
        ++state_.dates;
        return true;
    }

    bool slashDate()
    {
        int64_t first = take();
        takeChar('/');
        std::optional<int64_t> second = take(TokenKind::Number);
        if (!second)
            return false;
        // Without a third number the year stays that of the reference time.
        if (!isChar('/')) {
            state_.month = first;
            state_.day = *second;
            return dateDone();
        }
        take();
        std::optional<int64_t> third = take(TokenKind::Number);
        if (!third)
            return false;
        // The size of the first number decides the order: '11/6/1994' is month, day, year and
        // '1994/11/6' is year, month, day.
        if (first <= 100) {
            state_.month = first;
            state_.day = *second;
            state_.year = *third;
        } else {
            state_.year = first;
            state_.month = *second;
            state_.day = *third;
        }
        return dateDone();
    }

    bool dayMonthDate()
    {
        state_.day = take();
        state_.month = take();
        if (std::optional<int64_t> year = take(TokenKind::Number))
            state_.year = *year;
        return dateDone();
    }

    bool dashDate()
    {
        // The day comes first here, unlike in the slash form. The dashes were read as minus signs,
        // so '6-11-94' arrives as 6, -11, -94 and the negations give month 11 and year 94. This
        // form also sets the zone to UTC.
        state_.day = take();
        state_.month = -take();
        std::optional<int64_t> year = take(TokenKind::SignedNumber);
        if (!year)
            return false;
        state_.year = -*year;
        state_.minutes_west = 0;
        state_.dst = ZB_DST_OFF;
        return dateDone();
    }

    bool monthFirstDate()
    {
        state_.month = take();
        std::optional<int64_t> day = take(TokenKind::Number);
        if (!day)
            return false;
        state_.day = *day;
        // The year needs the comma. Without it the next number starts a new item, which lets 'Nov
        // 6 8:49' be a date followed by a time.
        if (takeChar(',')) {
            std::optional<int64_t> year = take(TokenKind::Number);
            if (!year)
                return false;
            state_.year = *year;
        }
        return dateDone();
    }

    bool dayFirstDate()
    {
        // The name is not compared with the date, so a wrong weekday goes unnoticed.
        take(); // the day's name says nothing that the date does not
        if (takeChar(','))
            return dayCommaDate();
        if (is(TokenKind::MonthName))
            return asctimeDate();
        return false;
    }

    /// "06 Nov 1994" or "06-Nov-94" after "Sunday,".
    bool dayCommaDate()
    {
        std::optional<int64_t> day = take(TokenKind::Number);
        if (!day)
            return false;
        state_.day = *day;
        bool dashed = takeChar('-');
        std::optional<int64_t> month = take(TokenKind::MonthName);
        if (!month)
            return false;
        state_.month = *month;
        // After 'Nov' the second dash sticks to the year as a sign: '06-Nov-94' yields -94, turned
        // back to 94 below.
        std::optional<int64_t> year = take(dashed ? TokenKind::SignedNumber : TokenKind::Number);
        if (!year)
            return false;
        state_.year = dashed ? -*year : *year;
        return dateDone();
    }

    /// "Sun Nov  6 08:49:37 1994", which holds a time as well.
    bool asctimeDate()
    {
        state_.month = take();
        // The parts are taken in a row and tested together. This is harmless because a failed take
        // consumes nothing and any failure rejects the whole text.
        std::optional<int64_t> day = take(TokenKind::Number);
        std::optional<int64_t> hour = take(TokenKind::Number);
        if (!day || !hour || !takeChar(':'))
            return false;
        std::optional<int64_t> minutes = take(TokenKind::Number);
        if (!minutes || !takeChar(':'))
            return false;
        std::optional<int64_t> seconds = take(TokenKind::Number);
        std::optional<int64_t> year = take(TokenKind::Number);
        if (!seconds || !year)
            return false;
        state_.day = *day;
        state_.hour = *hour;
        state_.minutes = *minutes;
        state_.seconds = *seconds;
        state_.year = *year;
        // Counts as a date and a time at once, so a further time or date in the text makes
        // ZBParseDate refuse it.
        ++state_.dates;
        ++state_.times;
        return optionalZone();
    }

    bool relative()
    {
        int64_t amount = take();
        bool months = is(TokenKind::MonthUnit);
        if (!months && !is(TokenKind::SecondsUnit))
            return false;
        int64_t unit = take();
        // Offsets add up in two separate totals: '1 day 2 hours' gives 86400 + 7200 = 93600
        // seconds, and '2 years' gives 24 months. An overflow fails the text.
        int64_t &total = months ? state_.relative_months : state_.relative_seconds;
        int64_t change = 0;
        if (__builtin_mul_overflow(amount, unit, &change) || __builtin_add_overflow(total, change, &total))
            return false;
        state_.relative = true;
        return true;
    }

    ZBDateLexer lexer_;
    ParseState &state_;
    Token token_;
    Token lookahead_;
};

constexpr int firstYear = 1970;
constexpr int lastYear = 9999;

constexpr bool isLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be from 1 to 12, as it indexes the table; ZBDateToSeconds tests that before it
// calls this.
constexpr int monthLength(int64_t month, int64_t year)
{
    constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

/// Days from 1970-01-01 to the date, of the Gregorian calendar.
constexpr int64_t daysSinceEpoch(int64_t year, int64_t month, int64_t day)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day is the last day of its year.
    year -= month <= 2;
    int64_t era = year / 400;
    int64_t yearOfEra = year - era * 400;
    // March is month 0 here. The five months from March to July have 153 days, and the rounded
    // division reproduces the pattern of 31 and 30: April starts at (153 + 2) / 5 = 31.
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 Gregorian years have 146097 days. For 1970-01-01 the year is 1969, era 4, year of era
    // 369 and day 306, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// Asks the rules of the system's local zone, whatever zone the text named. A time that cannot be
// converted counts as not daylight saving.
bool daylightSavingAt(int64_t seconds)
{
    time_t when = static_cast<time_t>(seconds);
    struct tm local {};
    return localtime_r(&when, &local) && local.tm_isdst > 0;
}

// Only the zone offset comes from the state; the rest are parameters because the month step in
// ZBParseDate passes a moved date.
int64_t toSeconds(const ParseState &s, int64_t month, int64_t day, int64_t year, int64_t hour, int64_t minutes,
                  int64_t seconds, ZBMeridian meridian, ZBDstMode dst)
{
    // Parsed numbers have 64 bits. Narrowing without this test could turn a huge number into a
    // plausible day or year.
    if (month < INT32_MIN || month > INT32_MAX || day < INT32_MIN || day > INT32_MAX || year < -INT32_MAX ||
        year > INT32_MAX || hour < INT32_MIN || hour > INT32_MAX || minutes < INT32_MIN || minutes > INT32_MAX ||
        seconds < INT32_MIN || seconds > INT32_MAX)
        return -1;
    return ZBDateToSeconds(static_cast<int>(month), static_cast<int>(day), static_cast<int>(year),
                           static_cast<int>(hour), static_cast<int>(minutes), static_cast<int>(seconds), meridian, dst,
                           s.minutes_west);
}

/// Minutes west of UTC at the reference time, read again when an hour has passed.
int cachedMinutesWest(int64_t now)
{
    static int64_t readAt = 0;
    static bool read = false;
    static int minutesWest = 0;
    if (!read || now - readAt > 3600) {
        time_t when = static_cast<time_t>(now);
        struct tm local {};
        localtime_r(&when, &local);
        // tm_gmtoff is in seconds east, so 3600 becomes -60. It includes daylight saving when that
        // is in force.
        minutesWest = static_cast<int>(local.tm_gmtoff / -60);
        readAt = now;
        read = true;
    }
    return minutesWest;
}

struct tm localTime(int64_t seconds)
{
    time_t when = static_cast<time_t>(seconds);
    struct tm local {};
    localtime_r(&when, &local);
    return local;
}

} // namespace

int64_t ZBDateToSeconds(int month, int day, int year, int hour, int minutes, int seconds, ZBMeridian meridian,
                        ZBDstMode dst, int minutes_west)
{
    // A negative year is taken without its sign, in 64 bits so that the smallest int can be
    // negated as well.
    int64_t y = year < 0 ? -static_cast<int64_t>(year) : year;
    // Two digits name a year from 1970 to 2069; a longer year before 1970 is refused.
    if (y <= 69)
        y += 2000;
    else if (y <= 99)
        y += 1900;
    // The month test must stand before monthLength(), which indexes by month. Seconds up to 61 are
    // let through and simply run into the next minute.
    if (y < firstYear || y > lastYear || month < 1 || month > 12 || day < 1 || day > monthLength(month, y) ||
        minutes < 0 || minutes > 59 || seconds < 0 || seconds > 61 || hour < 0)
        return -1;
    if (meridian == ZB_24) {
        if (hour > 23)
            return -1;
    } else {
        if (hour < 1 || hour > 12)
            return -1;
        // Twelve counts as zero: 12 am is 0, 12 pm is 12 and 3 pm is 15.
        hour = hour % 12 + (meridian == ZB_PM ? 12 : 0);
    }
    // Going to UTC adds the minutes west: 08:49:37 on 6 November 1994 is 784111777 at GMT and
    // 18000 more at EST.
    int64_t value = daysSinceEpoch(y, month, day) * 86400 + hour * 3600 + minutes * 60 + seconds +
                    static_cast<int64_t>(minutes_west) * 60;
    // With ZB_DST_MAYBE the local rules are asked about the time reckoned as standard time, and an
    // hour goes off if daylight saving was in force.
    if (dst == ZB_DST_ON || (dst == ZB_DST_MAYBE && daylightSavingAt(value)))
        value -= 3600;
    // Times before 1970 cannot be told from failure and give -1 too.
    return value < 0 ? -1 : value;
}

int64_t ZBParseDate(std::string_view text, const std::optional<ZBTimeReference> &reference)
{
    ZBTimeReference now{};
    if (reference) {
        now = *reference;
    } else {
        timeval clock{};
        gettimeofday(&clock, nullptr);
        now = {.seconds = clock.tv_sec, .microseconds = static_cast<int>(clock.tv_usec)};
        // Only the system clock needs this; a given reference brings its own offset.
        now.minutes_west = cachedMinutesWest(now.seconds);
    }
    struct tm today = localTime(now.seconds);
    // The date comes from the reference while the time stays at zero, so '8:00' means today and
    // 'Nov 6' means midnight this year. The offset goes back to standard time, such as 240 + 60 =
    // 300 in an eastern US summer, because the daylight hour is decided anew for the date found.
    ParseState state{
        .year = today.tm_year + 1900,
        .month = today.tm_mon + 1,
        .day = today.tm_mday,
        .minutes_west = now.minutes_west + (today.tm_isdst > 0 ? 60 : 0),
    };
    if (!ZBDateParser(text, state).parse() || state.times > 1 || state.dates > 1)
        return -1;

    // A date or time replaces the reference, offsets alone count from it, and a text with neither
    // means midnight today.
    int64_t result = now.seconds;
    if (state.times || state.dates) {
        result = toSeconds(state, state.month, state.day, state.year, state.hour, state.minutes, state.seconds,
                           state.meridian, state.dst);
        if (result < 0)
            return -1;
    } else if (!state.relative) {
        result -= today.tm_hour * 3600 + today.tm_min * 60 + today.tm_sec; // midnight
    }
    // Days and shorter units are added before months, whatever their order in the text, so the
    // month step starts from the shifted day.
    if (__builtin_add_overflow(result, state.relative_seconds, &result))
        return -1;
    if (state.relative_months) {
        struct tm before = localTime(result);
        int64_t index = 0;
        // Months are counted from January 1900: January 1994 is 94 * 12 = 1128, and one month
        // later 1129 splits into year 94 and month 2. An index below zero would give a negative
        // remainder and is refused.
        if (__builtin_add_overflow(static_cast<int64_t>(before.tm_year) * 12 + before.tm_mon, state.relative_months,
                                   &index) ||
            index < 0)
            return -1;
        int64_t moved = toSeconds(state, index % 12 + 1, before.tm_mday, index / 12 + 1900, before.tm_hour,
                                  before.tm_min, before.tm_sec, ZB_24, ZB_DST_MAYBE);
        // The day is not clipped to the shorter month: a month after 31 January fails.
        if (moved < 0) // no such day in that month, or out of range
            return -1;
        struct tm after = localTime(moved);
        // Keeps the hour of the day if the local clock shifted between the two dates: 8 before and
        // 9 after gives -1 hour. Adding 1 modulo 24 makes a step from 23 to 0 count as one hour
        // instead of 23.
        result = moved + static_cast<int64_t>((before.tm_hour + 1) % 24 - (after.tm_hour + 1) % 24) * 3600;
    }
    // A real result of -1, one second before 1970, is given as 0 so that it is not read as a
    // failure.
    return result == -1 ? 0 : result;
}

time_t ZBmktime(std::string_view text, bool allow_past)
{
    if (text.empty())
        return 0;
    ZB_TRACE("ZBmktime: Parsing '%s'\n", text);
    int64_t result = ZBParseDate(text);
    // A failed parse is -1 and lies in the past, so it ends as 0 here as well. With allow_past it
    // is not filtered, and the caller receives the -1.
    if (!allow_past && std::time(nullptr) >= result)
        return 0;
    if (result != 0 && ZBTracing()) {
        time_t when = static_cast<time_t>(result);
        // The text of ctime_r() brings its own newline, so the trace format has none; the initial
        // value stands in for it.
        char buffer[64] = "\n";
        ctime_r(&when, buffer);
        ZB_TRACE("ZBmktime: clock=%d, ctime=%s", result, buffer);
    }
    return static_cast<time_t>(result);
}
