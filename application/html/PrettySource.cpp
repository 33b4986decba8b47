// Parsing the source-view tagspecs into the element lists that the tokenizer reads.
#include "application/html/PrettySource.h"

#include "library/markup/HTMLDTD.h"
#include "library/markup/HTMLSourceMarks.h"

#include "base/Ascii.h"
#include "base/HTString.h"
#include "base/Host.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"

#include <utility>
#include <vector>

const char *const HTMLSRC_lexemeNames[HTMLSRC_LEXEMES] = {
    "comm", "tag",    "attrib", "attrval", "abracket", "entity",
    "href", "entire", "badseq", "badtag",  "badattr",  "sgmlspecial",
};

namespace {

constexpr int TAGSPEC_LIMIT = 999;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool startsName(char c) { return isAsciiAlpha(c) || c == '_'; }
bool continuesName(char c) { return isAsciiAlnum(c) || c == '_'; }

void traceSpec(std::string_view format, size_t column, std::string_view text)
{
    ZB_TRACE_IF(TraceGroup::Configuration, format, column + 1, text);
}

int elementNumber(std::string_view name)
{
    const HTTag *tag = SGML_findTag(HTML_dtd, name);
    return tag && tag != &HTML_unknownTag ? HTMLDTD_elementNumber(tag) : -1;
}

constexpr const char *defaultTagspecs[HTMLSRC_LEXEMES] = {
    "span.htmlsrc_comment:!span", "span.htmlsrc_tag:!span",      "span.htmlsrc_attrib:!span",
    "span.htmlsrc_attrval:!span", "span.htmlsrc_abracket:!span", "span.htmlsrc_entity:!span",
    "span.htmlsrc_href:!span",    "span.htmlsrc_entire:!span",   "span.htmlsrc_badseq:!span",
    "span.htmlsrc_badtag:!span",  "span.htmlsrc_badattr:!span",  "span.htmlsrc_sgmlspecial:!span",
};

std::string defaultTagspec(int lexeme) { return defaultTagspecs[lexeme]; }

/// The two lists of a tagspec.
std::pair<std::string_view, std::string_view> splitTagspec(std::string_view spec)
{
    size_t colon = spec.find(':');
    if (colon == std::string_view::npos)
        return {spec, {}};
    return {spec.substr(0, colon), spec.substr(colon + 1)};
}

/// The configured tagspecs.
struct PrettySourceState {
    HeapString tagspecs[HTMLSRC_LEXEMES];
};

PrettySourceState state;

} // namespace

const HeapString &HTMLSRC_configuredTagspec(int lexeme) { return state.tagspecs[lexeme]; }

void HTMLSRC_setTagspec(int lexeme, std::string_view spec) { HTSACopy(state.tagspecs[lexeme], spec); }

bool HTMLSRC_parse_tagspec(std::string_view text, int lexeme, bool validate_only, bool is_start_list)
{
    std::vector<HTMLSRC_tagspec> items;
    size_t i = 0;
    for (;;) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i == text.size())
            break;
        bool isEnd = false;
        if (text[i] == '!') {
            isEnd = true;
            if (++i < text.size() && text[i] == '!') {
                traceSpec("second '!' at column %d:\n\t%s\n", i, text);
                return false;
            }
        }
        if (i == text.size() || !startsName(text[i])) {
            traceSpec("no name starting at column %d:\n\t%s\n", i, text);
            return false;
        }
        size_t nameStart = i;
        while (i < text.size() && continuesName(text[i]))
            ++i;
        std::string_view name = text.substr(nameStart, i - nameStart);
        std::string_view className;
        if (i < text.size() && text[i] == '.') {
            if (isEnd) {
                traceSpec("dot after '!' at column %d:\n\t%s\n", i, text);
                return false;
            }
            ++i;
            while (i < text.size() && isBlank(text[i]))
                ++i;
            if (i == text.size()) {
                traceSpec("expected text after dot at column %d:\n\t%s\n", i, text);
                return false;
            }
            if (!startsName(text[i])) {
                traceSpec("no name starting at column %d:\n\t%s\n", i, text);
                return false;
            }
            size_t classStart = i;
            while (i < text.size() && continuesName(text[i]))
                ++i;
            className = text.substr(classStart, i - classStart);
        }
        if (i < text.size() && !isBlank(text[i])) {
            ZB_TRACE_IF(TraceGroup::Configuration, "unexpected char '%c' after tagname at column %d:\n\t%s\n", text[i],
                        i + 1, text);
            return false;
        }
        int element = elementNumber(name);
        ZB_TRACE_IF(TraceGroup::Configuration, "tag index(%s) = %d\n", name, element);
        if (element < 0)
            return false;
        if (validate_only)
            continue;
        HTMLSRC_tagspec item;
        item.element = element;
        item.is_start = !isEnd;
        if (!isEnd) {
            item.class_name = className;
            std::string styleName(name);
            if (!className.empty())
                styleName += "." + std::string(className);
            item.style = ZBStyleHash(styleName);
        }
        items.push_back(std::move(item));
    }
    if (!validate_only)
        HTMLSRC_setMarks(lexeme, is_start_list, std::move(items));
    return true;
}

void HTMLSRC_init_caches(bool reloading)
{
    ZB_TRACE_IF(TraceGroup::Configuration, "HTMLSRC_init_caches(%d tagspecs)\n", HTMLSRC_LEXEMES);
    for (int i = 0; i < HTMLSRC_LEXEMES; ++i) {
        std::string spec = state.tagspecs[i] ? std::string(state.tagspecs[i].view()) : defaultTagspec(i);
        spec.resize(std::min<size_t>(spec.size(), TAGSPEC_LIMIT));
        HTSACopy(state.tagspecs[i], spec);
        ZB_TRACE_IF(TraceGroup::Configuration, "parsing lexeme %d: %s\n", i + 1, spec);
        auto [startList, endList] = splitTagspec(spec);
        std::string_view parts[2] = {startList, endList};
        for (int part = 0; part < 2; ++part) {
            if (HTMLSRC_parse_tagspec(parts[part], i, false, part == 0) || reloading)
                continue;
            writeFormatted(stderr, _("parse-error while caching %s tagspec of lexeme %d\n"),
                           {part == 0 ? "1st" : "2nd", i});
            writeFormatted(stderr, _("Use -trace -trace-mask=8 to see details in log.\n"), {});
            ZBExitProgram(1);
        }
    }
}

void HTMLSRC_free_lexeme(int lexeme)
{
    state.tagspecs[lexeme].reset();
    HTMLSRC_clearMarks(lexeme);
}

void HTMLSRC_free_caches()
{
    for (int i = 0; i < HTMLSRC_LEXEMES; ++i)
        HTMLSRC_free_lexeme(i);
}

void HTMLSRC_reload_caches()
{
    for (int i = 0; i < HTMLSRC_LEXEMES; ++i)
        HTMLSRC_clearMarks(i);
    HTMLSRC_init_caches(true);
}

bool HTMLSRC_configure(std::string_view value)
{
    size_t colon = value.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string_view name = value.substr(0, colon);
    std::string_view spec = value.substr(colon + 1);
    for (int i = 0; i < HTMLSRC_LEXEMES; ++i) {
        if (!equalsNoCase(name, HTMLSRC_lexemeNames[i]))
            continue;
        auto [startList, endList] = splitTagspec(spec);
        if (!HTMLSRC_parse_tagspec(startList, i, true, true) || !HTMLSRC_parse_tagspec(endList, i, true, false))
            return false;
        HTMLSRC_free_lexeme(i);
        HTSACopy(state.tagspecs[i], spec);
        return true;
    }
    return false;
}
