// The tokenizer's own charsets: ISO-8859-1, US-ASCII and UTF-8, with the entity names of HTML.
#include "library/markup/SGMLCharsets.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace sgml {

namespace {

struct Entity {
    const char *name;
    int32_t unicode;
};

// clang-format off
/// In byte order of the names.
constexpr Entity entities[] = {
    {"AElig", 0xC6}, {"Aacute", 0xC1}, {"Acirc", 0xC2}, {"Agrave", 0xC0}, {"Alpha", 0x391}, {"Aring", 0xC5},
    {"Atilde", 0xC3}, {"Auml", 0xC4}, {"Beta", 0x392}, {"Ccedil", 0xC7}, {"Chi", 0x3A7}, {"Dagger", 0x2021},
    {"Delta", 0x394}, {"Dstrok", 0x110}, {"ETH", 0xD0}, {"Eacute", 0xC9}, {"Ecirc", 0xCA}, {"Egrave", 0xC8},
    {"Epsilon", 0x395}, {"Eta", 0x397}, {"Euml", 0xCB}, {"Gamma", 0x393}, {"Iacute", 0xCD}, {"Icirc", 0xCE},
    {"Igrave", 0xCC}, {"Iota", 0x399}, {"Iuml", 0xCF}, {"Kappa", 0x39A}, {"Lambda", 0x39B}, {"Mu", 0x39C},
    {"Ntilde", 0xD1}, {"Nu", 0x39D}, {"OElig", 0x152}, {"Oacute", 0xD3}, {"Ocirc", 0xD4}, {"Ograve", 0xD2},
    {"Omega", 0x3A9}, {"Omicron", 0x39F}, {"Oslash", 0xD8}, {"Otilde", 0xD5}, {"Ouml", 0xD6}, {"Phi", 0x3A6},
    {"Pi", 0x3A0}, {"Prime", 0x2033}, {"Psi", 0x3A8}, {"Rho", 0x3A1}, {"Scaron", 0x160}, {"Sigma", 0x3A3},
    {"THORN", 0xDE}, {"Tau", 0x3A4}, {"Theta", 0x398}, {"Uacute", 0xDA}, {"Ucirc", 0xDB}, {"Ugrave", 0xD9},
    {"Upsilon", 0x3A5}, {"Uuml", 0xDC}, {"Xi", 0x39E}, {"Yacute", 0xDD}, {"Yuml", 0x178}, {"Zeta", 0x396},
    {"aacute", 0xE1}, {"acirc", 0xE2}, {"acute", 0xB4}, {"aelig", 0xE6}, {"agrave", 0xE0}, {"alefsym", 0x2135},
    {"alpha", 0x3B1}, {"amp", 0x26}, {"and", 0x2227}, {"ang", 0x2220}, {"apos", 0x27}, {"aring", 0xE5},
    {"asymp", 0x2248}, {"atilde", 0xE3}, {"auml", 0xE4}, {"bdquo", 0x201E}, {"beta", 0x3B2}, {"brkbar", 0xA6},
    {"brvbar", 0xA6}, {"bull", 0x2022}, {"cap", 0x2229}, {"ccedil", 0xE7}, {"cedil", 0xB8}, {"cent", 0xA2},
    {"chi", 0x3C7}, {"circ", 0x2C6}, {"clubs", 0x2663}, {"cong", 0x2245}, {"copy", 0xA9}, {"crarr", 0x21B5},
    {"cup", 0x222A}, {"curren", 0xA4}, {"dArr", 0x21D3}, {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0xB0},
    {"delta", 0x3B4}, {"diams", 0x2666}, {"die", 0xA8}, {"divide", 0xF7}, {"eacute", 0xE9}, {"ecirc", 0xEA},
    {"egrave", 0xE8}, {"emdash", 0x2014}, {"empty", 0x2205}, {"emsp", 0x2003}, {"endash", 0x2013}, {"ensp", 0x2002},
    {"epsilon", 0x3B5}, {"equiv", 0x2261}, {"eta", 0x3B7}, {"eth", 0xF0}, {"euml", 0xEB}, {"euro", 0x20AC},
    {"exist", 0x2203}, {"fnof", 0x192}, {"forall", 0x2200}, {"frac12", 0xBD}, {"frac14", 0xBC}, {"frac34", 0xBE},
    {"frasl", 0x2044}, {"gamma", 0x3B3}, {"ge", 0x2265}, {"gt", 0x3E}, {"hArr", 0x21D4}, {"harr", 0x2194},
    {"hearts", 0x2665}, {"hellip", 0x2026}, {"hibar", 0xAF}, {"iacute", 0xED}, {"icirc", 0xEE}, {"iexcl", 0xA1},
    {"igrave", 0xEC}, {"image", 0x2111}, {"infin", 0x221E}, {"int", 0x222B}, {"iota", 0x3B9}, {"iquest", 0xBF},
    {"isin", 0x2208}, {"iuml", 0xEF}, {"kappa", 0x3BA}, {"lArr", 0x21D0}, {"lambda", 0x3BB}, {"lang", 0x2329},
    {"laquo", 0xAB}, {"larr", 0x2190}, {"lceil", 0x2308}, {"ldquo", 0x201C}, {"le", 0x2264}, {"lfloor", 0x230A},
    {"lowast", 0x2217}, {"loz", 0x25CA}, {"lrm", 0x200E}, {"lsaquo", 0x2039}, {"lsquo", 0x2018}, {"lt", 0x3C},
    {"macr", 0xAF}, {"mdash", 0x2014}, {"micro", 0xB5}, {"middot", 0xB7}, {"minus", 0x2212}, {"mu", 0x3BC},
    {"nabla", 0x2207}, {"nbsp", 0xA0}, {"ndash", 0x2013}, {"ne", 0x2260}, {"ni", 0x220B}, {"not", 0xAC},
    {"notin", 0x2209}, {"nsub", 0x2284}, {"ntilde", 0xF1}, {"nu", 0x3BD}, {"oacute", 0xF3}, {"ocirc", 0xF4},
    {"oelig", 0x153}, {"ograve", 0xF2}, {"oline", 0x203E}, {"omega", 0x3C9}, {"omicron", 0x3BF}, {"oplus", 0x2295},
    {"or", 0x2228}, {"ordf", 0xAA}, {"ordm", 0xBA}, {"oslash", 0xF8}, {"otilde", 0xF5}, {"otimes", 0x2297},
    {"ouml", 0xF6}, {"para", 0xB6}, {"part", 0x2202}, {"permil", 0x2030}, {"perp", 0x22A5}, {"phi", 0x3C6},
    {"pi", 0x3C0}, {"piv", 0x3D6}, {"plusmn", 0xB1}, {"pound", 0xA3}, {"prime", 0x2032}, {"prod", 0x220F},
    {"prop", 0x221D}, {"psi", 0x3C8}, {"quot", 0x22}, {"rArr", 0x21D2}, {"radic", 0x221A}, {"rang", 0x232A},
    {"raquo", 0xBB}, {"rarr", 0x2192}, {"rceil", 0x2309}, {"rdquo", 0x201D}, {"real", 0x211C}, {"reg", 0xAE},
    {"rfloor", 0x230B}, {"rho", 0x3C1}, {"rlm", 0x200F}, {"rsaquo", 0x203A}, {"rsquo", 0x2019}, {"sbquo", 0x201A},
    {"scaron", 0x161}, {"sdot", 0x22C5}, {"sect", 0xA7}, {"shy", 0xAD}, {"sigma", 0x3C3}, {"sigmaf", 0x3C2},
    {"sim", 0x223C}, {"spades", 0x2660}, {"sub", 0x2282}, {"sube", 0x2286}, {"sum", 0x2211}, {"sup", 0x2283},
    {"sup1", 0xB9}, {"sup2", 0xB2}, {"sup3", 0xB3}, {"supe", 0x2287}, {"szlig", 0xDF}, {"tau", 0x3C4},
    {"there4", 0x2234}, {"theta", 0x3B8}, {"thetasym", 0x3D1}, {"thinsp", 0x2009}, {"thorn", 0xFE}, {"tilde", 0x2DC},
    {"times", 0xD7}, {"trade", 0x2122}, {"uArr", 0x21D1}, {"uacute", 0xFA}, {"uarr", 0x2191}, {"ucirc", 0xFB},
    {"ugrave", 0xF9}, {"uml", 0xA8}, {"upsih", 0x3D2}, {"upsilon", 0x3C5}, {"uuml", 0xFC}, {"weierp", 0x2118},
    {"xi", 0x3BE}, {"yacute", 0xFD}, {"yen", 0xA5}, {"yuml", 0xFF}, {"zeta", 0x3B6}, {"zwj", 0x200D},
    {"zwnj", 0x200C},
};

/// The names of the code points 160 to 255.
constexpr const char *latin1Names[96] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo", "not",
    "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot", "cedil", "sup1",
    "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring",
    "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde",
    "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute",
    "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave", "eacute",
    "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde",
    "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml",
};
// clang-format on

/// What US-ASCII shows for some characters it lacks.
struct Approximation {
    int32_t unicode;
    const char *text;
};

constexpr Approximation approximations[] = {
    {0xA0, " "},     {0xA9, "(c)"},   {0xAB, "<<"},    {0xAD, ""},      {0xAE, "(R)"},   {0xB7, "."},
    {0xBB, ">>"},    {0xC6, "AE"},    {0xDF, "ss"},    {0xE6, "ae"},    {0x152, "OE"},   {0x153, "oe"},
    {0x2002, " "},   {0x2003, " "},   {0x2009, " "},   {0x2013, "-"},   {0x2014, "--"},  {0x2018, "'"},
    {0x2019, "'"},   {0x201C, "\""},  {0x201D, "\""},  {0x2022, "*"},   {0x2026, "..."}, {0x20AC, "EUR"},
    {0x2122, "(TM)"},
};

/// The letters of the upper half of ISO-8859-1 without their accents, from 0xC0; '?' for none.
constexpr char plainLetters[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";

constexpr int32_t windows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

void setTransParams(TransParams &T, int in_handle, int out_handle)
{
    int order = T.ucs2_order;
    T = {};
    T.ucs2_order = order;
    T.input_utf8 = in_handle == UTF8_HANDLE;
    T.output_utf8 = out_handle == UTF8_HANDLE;
    if (in_handle == out_handle) {
        T.same_charset_raw = !T.input_utf8;
        return;
    }
    T.via_unicode = !T.input_utf8;
    T.from_unicode = !T.output_utf8;
}

int lowestShownByte(int handle)
{
    switch (handle) {
    case LATIN1_HANDLE: return 160;
    case UTF8_HANDLE: return 128;
    default: return 999;
    }
}

int charsetKind(int handle)
{
    switch (handle) {
    case LATIN1_HANDLE: return KIND_ISO_8BIT;
    case UTF8_HANDLE: return KIND_UTF8;
    default: return KIND_7BIT;
    }
}

int32_t byteToUnicode(int c, int handle)
{
    if (c < 0 || c > 255)
        return -1;
    if (handle == US_ASCII_HANDLE && c > 127)
        return -4;
    return c;
}

int32_t transUniChar(int32_t unicode, int handle)
{
    int32_t limit = handle == LATIN1_HANDLE ? 256 : 128;
    if (unicode < 0)
        return -1;
    return unicode < limit ? unicode : -4;
}

std::string unicodeToString(int32_t unicode, int handle)
{
    if (handle == UTF8_HANDLE)
        return {};
    auto found = std::find_if(std::begin(approximations), std::end(approximations),
                              [&](const Approximation &a) { return a.unicode == unicode; });
    if (found != std::end(approximations))
        return found->text;
    if (unicode >= 0xC0 && unicode <= 0xFF && handle == US_ASCII_HANDLE)
        return std::string(1, plainLetters[unicode - 0xC0]);
    return {};
}

int32_t entityToUnicode(std::string_view name)
{
    auto found = std::lower_bound(std::begin(entities), std::end(entities), name,
                                  [](const Entity &e, std::string_view n) { return std::string_view(e.name) < n; });
    return found != std::end(entities) && found->name == name ? found->unicode : 0;
}

std::string_view latin1EntityName(int offset)
{
    return offset >= 0 && offset < 96 ? latin1Names[offset] : "";
}

int32_t windowsC1ToUnicode(int32_t value)
{
    if (value >= 128 && value < 160 && windows1252[value - 128])
        return windows1252[value - 128];
    return value;
}

bool appendUtf8(std::string &out, int32_t u)
{
    if (u < 0x80 || u > 0x10FFFF)
        return false;
    if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
    } else {
        if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        }
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (u & 0x3F));
    return true;
}

Utf8Decoder::Result Utf8Decoder::decode(unsigned char byte)
{
    auto invalid = [this] {
        buffer[0] = '\xEF', buffer[1] = '\xBF', buffer[2] = '\xBD';
        filled = 3;
        expected = 0;
        value = 0xFFFD;
        return Invalid;
    };
    if (expected > 0) {
        if ((byte & 0xC0) != 0x80)
            return invalid();
        buffer[filled++] = static_cast<char>(byte);
        value = (value << 6) | (byte & 0x3F);
        if (--expected > 0)
            return Incomplete;
        int length = filled;
        bool overlong = (length == 2 && value < 0x80) || (length == 3 && value < 0x800) ||
                        (length == 4 && value < 0x10000);
        if (overlong || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000))
            return invalid();
        return Complete;
    }
    filled = 0;
    if (byte < 0x80)
        return Ascii;
    if (byte >= 0xC2 && byte < 0xE0)
        expected = 1, value = byte & 0x1F;
    else if (byte >= 0xE0 && byte < 0xF0)
        expected = 2, value = byte & 0x0F;
    else if (byte >= 0xF0 && byte < 0xF5)
        expected = 3, value = byte & 0x07;
    else
        return invalid();
    buffer[filled++] = static_cast<char>(byte);
    return Incomplete;
}

} // namespace sgml
