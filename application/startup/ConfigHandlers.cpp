// The configuration keys that run a handler, and the decisions of the handlers that parse their values.
#include "application/Settings.h"
#include "application/document/Settings.h"
#include "application/features/bookmarks/Bookmarks.h"
#include "application/features/dired/Dired.h"
#include "application/features/jump/JumpFiles.h"
#include "application/features/viewers/HTInit.h"
#include "application/features/viewers/Settings.h"
#include "application/html/PrettySource.h"
#include "application/startup/Charsets.h"
#include "application/startup/CommandLine.h"
#include "application/startup/ConfigKeys.h"
#include "application/startup/ConfigValues.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/OptionTable.h"
#include "application/startup/RcFile.h"
#include "application/startup/Restrictions.h"
#include "application/startup/Seams.h"
#include "application/startup/Startup.h"
#include "application/system/Paths.h"
#include "application/system/Settings.h"
#include "application/terminal/CommandTable.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/KeyDescriptions.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Settings.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/StringMap.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/access/HTRules.h"
#include "library/address/Settings.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/Settings.h"
#include "library/protocols/file/HTFile.h"
#include "library/streams/HTFormat.h"
#include "library/streams/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

using namespace config;

// The handlers' decisions.

std::optional<SuffixLine> ZBParseSuffixLine(std::string_view value)
{
    if (value.size() <= 2 || !contains(value, ':')) {
        ZB_TRACE("Invalid SUFFIX:%s ignored.\n", value);
        return std::nullopt;
    }
    std::string_view fields[5];
    std::string_view cursor = value;
    bool present[5] = {};
    for (int i = 0; i < 5 && !cursor.empty(); ++i) {
        present[i] = true;
        if (i == 4) {
            fields[i] = cursor;
            break;
        }
        Split split = splitAt(cursor, ':');
        fields[i] = split.before;
        cursor = split.after;
        if (!split.found)
            break;
        present[i + 1] = true;
    }
    SuffixLine line;
    line.suffix = fields[0];
    line.type = ZBRemoveBlanks(fields[1]);
    line.encoding = asciiLower(ZBRemoveBlanks(fields[2]));
    std::string quality = ZBRemoveBlanks(fields[3]);
    line.description = ZBTrimTrailing(fields[4]);
    if (!line.encoding.empty()) {
        if (line.type.empty())
            ZB_TRACE("SUFFIX:%s without MIME type for %s\n", line.suffix, line.encoding);
    } else {
        if (line.type.empty()) {
            ZB_TRACE("SUFFIX:%s without MIME type for %s\n", line.suffix, "what?");
            return std::nullopt;
        }
        bool text = false;
        for (std::string_view kind : {"tex", "postscript", "sh", "troff", "rtf"})
            text = text || contains(line.type, kind);
        line.encoding = text ? "8bit" : "binary";
    }
    if (present[3]) {
        std::string_view q = quality;
        std::optional<double> number = ZBscanFloat(q);
        if (number)
            line.quality = *number;
        else {
            ZB_TRACE("Invalid q=%s for SUFFIX:%s, using -1.0\n", quality, line.suffix);
            line.quality = -1.0;
        }
    }
    return line;
}

std::optional<ViewerLine> ZBParseViewerLine(std::string_view value)
{
    if (value.size() <= 2 || !contains(value, ':'))
        return std::nullopt;
    Split split = splitAt(value, ':');
    ViewerLine line;
    line.type = asciiLower(ZBRemoveBlanks(split.before));
    std::string_view command = split.after;
    if (command.size() > 1) {
        size_t last = lastUnescapedColon(command);
        if (last != std::string_view::npos) {
            if (std::optional<bool> wanted = xCondition(trimmed(command.substr(last + 1))))
                line.wanted = *wanted;
            command = command.substr(0, last);
        }
    }
    line.command = ZBUnescapeBackslashes(command);
    return line;
}

namespace {

constexpr const char *colorNames[] = {
    "black", "red",       "green",       "brown",  "blue",       "magenta",       "cyan",       "lightgray",
    "gray",  "brightred", "brightgreen", "yellow", "brightblue", "brightmagenta", "brightcyan", "white",
};

[[noreturn]] void colorSyntaxError(std::string_view value)
{
    std::string message = _("Syntax Error parsing COLOR in configuration file:\nThe line must be of the form:\n"
                            "COLOR:INTEGER:FOREGROUND:BACKGROUND\n\nHere FOREGROUND and BACKGROUND must be one of:\n"
                            "The special strings 'nocolor' or 'default', or\n");
    for (int i = 0; i < 16; i += 4)
        HTSAPrintfCat(message, "%16s %16s %16s %16s\n", colorNames[i], colorNames[i + 1], colorNames[i + 2],
                      colorNames[i + 3]);
    HTSAPrintfCat(message, "%s\nCOLOR:%s\n", _("Offending line:"), value);
    writeBytes(stderr, message);
    ZBExitRestoringSignals(1);
}

/// Takes a field up to an unescaped ':' off `cursor`; nothing when no ':' follows and `needColon`.
std::optional<std::string> takeColorField(std::string_view &cursor, bool needColon)
{
    size_t end = 0;
    while (end < cursor.size() && cursor[end] != ':') {
        if (cursor[end] == '\\' && end + 1 < cursor.size())
            ++end;
        ++end;
    }
    if (needColon && end == cursor.size())
        return std::nullopt;
    std::string field = ZBUnescapeBackslashes(cursor.substr(0, end));
    cursor.remove_prefix(std::min(end + 1, cursor.size()));
    return field;
}

void setSmallNumber(std::string_view value, int &target, int smallest)
{
    if (std::optional<int> number = decimal(value))
        target = std::max(*number, smallest);
}

/// The case of names in the source view: 0, 1 or 2. The traces name the key.
void setSourceCase(std::string_view value, int &target, const char *badText, const char *badNumber)
{
    std::optional<int> number = decimal(value);
    if (!number) {
        ZB_TRACE(badText, value);
        return;
    }
    if (*number < 0 || *number > 2) {
        ZB_TRACE(badNumber, *number);
        return;
    }
    target = *number;
}

} // namespace

std::optional<KeymapLine> ZBParseKeymapLine(std::string_view value)
{
    Split keySplit = splitAt(value, ':');
    if (!keySplit.found)
        return std::nullopt;
    KeymapLine line;
    line.key = keySplit.before;
    Split commandSplit = splitAt(keySplit.after, ':');
    std::string_view commandPart = commandSplit.before;
    line.command = ZBSplitToken(commandPart, " \t\r\n:#");
    if (!commandSplit.found)
        return line;
    line.extra = std::string(commandSplit.after);
    line.dired = startsWithNoCase(commandSplit.after, "DIRED");
    if (line.dired && !line.command.empty())
        return line;
    // Any other third part, or one after an empty command, binds the key in the line editor too.
    Split actionSplit = splitAt(commandSplit.after, ':');
    line.action = std::string(actionSplit.before);
    if (actionSplit.found) {
        std::string_view number = actionSplit.after;
        std::optional<int64_t> selection = takeInteger(number);
        if (selection && trimmed(number).empty())
            line.selection = static_cast<int>(*selection);
        else
            line.badSelection = true;
    }
    return line;
}

int check_color(std::string_view name, int defaultColor)
{
    ZB_TRACE_IF(TraceGroup::Style, "check_color(%s,%d)\n", name, defaultColor);
    if (equalsNoCase(name, "default")) {
        ZB_TRACE_IF(TraceGroup::Style, "=> default %d\n", defaultColor);
        return defaultColor;
    }
    if (equalsNoCase(name, "nocolor"))
        return -2;
    for (int i = 0; i < 16; ++i)
        if (equalsNoCase(name, colorNames[i])) {
            ZB_TRACE_IF(TraceGroup::Style, "=> %d\n", i);
            return i;
        }
    ZB_TRACE_IF(TraceGroup::Style, "=> ERR_COLOR\n");
    return -3;
}

const char *ZBColorNameOf(int color) { return color >= 0 && color < 16 ? colorNames[color] : "default"; }

namespace key {

void assume_charset(std::string_view value) { ZBAssumeCharset(value); }
void assume_local_charset(std::string_view value) { ZBAssumeLocalCharset(value); }
void assume_unrec_charset(std::string_view value) { setting::assume_unrec_charset = safeUCGetZBhndl_byMIME(value); }
void character_set(std::string_view value) { ZBSetDisplayCharsetByName(value); }

void color(std::string_view value)
{
    std::string_view cursor = value;
    std::optional<std::string> number = takeColorField(cursor, true);
    std::optional<std::string> foreground = number ? takeColorField(cursor, true) : std::nullopt;
    if (!foreground)
        colorSyntaxError(value);
    std::optional<std::string> background = takeColorField(cursor, false);
    int pair = static_cast<int>(std::strtol(number->c_str(), nullptr, 10));
    if (!zorbel_chg_color(pair, check_color(*foreground, ZBDefaultForeground()),
                          check_color(*background, ZBDefaultBackground())))
        colorSyntaxError(value);
}

void color_style(std::string_view value)
{
    ZB_TRACE("zorbel_zss_file_fun '%s'\n", value);
    if (value.empty())
        clear_zss_list();
    else
        add_to_zss_list(value);
}

void default_bookmark_file(std::string_view value) { set_default_bookmark_file(value); }
void default_cache_size(std::string_view value) { setSmallNumber(value, setting::default_cache_size, 2); }

void default_editor(std::string_view value)
{
    if (!setting::editor_fixed)
        HTSACopy(setting::editor, value);
}

void default_keypad_mode_is_numbers_as_arrows(std::string_view value) { setting::keypad_mode = isOn(value) ? 0 : 1; }

void dired_menu(std::string_view value) { add_menu_item(value); }
void enable_zorbelrc(std::string_view value) { ZBEnableRcKey(value); }
void hiddenlinks(std::string_view value) { ZBSetHiddenLinks(value); }
void htmlsrc_attrname_xform(std::string_view value)
{
    setSourceCase(value, setting::htmlsrc_attrname_xform, "bad value for htmlsrc_attrname_xform (ignored): %s\n",
                  "bad value for htmlsrc_attrname_xform (ignored - must be one of 0,1,2): %d\n");
}
void htmlsrc_tagname_xform(std::string_view value)
{
    setSourceCase(value, setting::htmlsrc_tagname_xform, "bad value for htmlsrc_tagname_xform (ignored): %s\n",
                  "bad value for htmlsrc_tagname_xform (ignored - must be one of 0,1,2): %d\n");
}
void http_protocol(std::string_view value) { ZBEnumLookup(choices::http_protocol, value, setting::http_protocol); }

void jumpfile(std::string_view value)
{
    if (!ZBJumpInit("JUMPFILE:", value))
        ZB_TRACE("Failed to register %s\n", value);
}

void keymap(std::string_view value)
{
    std::optional<KeymapLine> line = ZBParseKeymapLine(value);
    if (!line)
        return;
    const char *extra = line->extra ? line->extra->c_str() : "";
    if (!line->command.empty()) {
        if (!ZBRemapKey(line->key, line->command, line->dired)) {
            if (line->extra)
                HTFprintf(stderr, _("key remapping of %s to %s for %s failed\n"), line->key, line->command, extra);
            else
                HTFprintf(stderr, _("key remapping of %s to %s failed\n"), line->key, line->command);
        } else if (equalsNoCase(line->command, "TOGGLE_HELP")) {
            ZBUnfixNoviceHelp();
        }
    }
    if (!line->action)
        return;
    if (line->badSelection)
        HTFprintf(stderr, _("invalid line-editor selection %s for key %s, selecting all\n"), extra, line->key);
    int keyCode = ZBKeyCodeByName(line->key);
    if (equalsNoCase(*line->action, "PASS!") && !line->command.empty()) {
        int code = ZBCommandCodeByName(line->command) | 0x1000;
        if (!ZBSetEditKeyAction(keyCode, code, line->selection))
            HTFprintf(stderr, _("setting of line-editor binding for key %s (0x%x) to 0x%x for %s failed\n"), line->key,
                      keyCode, code, extra);
        return;
    }
    int action = ZBEditActionCode(*line->action);
    if (action < 0 || !ZBSetEditKeyAction(keyCode, action, line->selection))
        HTFprintf(stderr, _("setting of line-editor binding for key %s (0x%x) for %s failed\n"), line->key, keyCode,
                  extra);
}
void localhost_alias(std::string_view value) { ZBAddLocalhostAlias(value); }

void message_language(std::string_view value)
{
    setenv("LANG", std::string(value).c_str(), 1);
    ZBSetupMessageCatalogue();
}

void news_chunk_size(std::string_view value)
{
    std::string copy(value);
    option::newschunksize(copy.data());
}
void news_max_chunk(std::string_view value)
{
    std::string copy(value);
    option::newsmaxchunk(copy.data());
}

void news_posting(std::string_view value)
{
    setting::news_posting = isOn(value);
    ZBSetRestriction(restriction::news_post, !setting::news_posting);
}

void nonrestarting_sigwinch(std::string_view value)
{
    if (startsWithNoCase(value, "XWINDOWS"))
        setting::nonrestarting_sigwinch = displayIsSet();
    else
        setting::nonrestarting_sigwinch = isOn(value);
}

void outgoing_mail_charset(std::string_view value) { setting::outgoing_mail_charset = UCGetZBhndl_byMIME(value); }

void prettysrc_spec(std::string_view value)
{
    Split kindSplit = splitAt(value, ':');
    if (!kindSplit.found) {
        ZB_TRACE("bad format of PRETTYSRC_SPEC setting value, ignored %s\n", value);
        return;
    }
    int kind = 0;
    if (!ZBEnumLookup(choices::prettysrc_lexeme, kindSplit.before, kind)) {
        ZB_TRACE("bad format of PRETTYSRC_SPEC setting value, ignored %s:%s\n", kindSplit.before, kindSplit.after);
        return;
    }
    std::string_view rest = kindSplit.after;
    if (rest.empty())
        return;
    Split specs = splitAt(rest, ':');
    ZB_TRACE_IF(TraceGroup::Configuration, "ZBReadCFG - parsing tagspec '%s:%s' for option '%s'\n", specs.before,
                specs.after, kindSplit.before);
    HTMLSRC_free_lexeme(kind);
    if (!specs.found || !HTMLSRC_parse_tagspec(specs.before, kind, true, true) ||
        !HTMLSRC_parse_tagspec(specs.after, kind, true, false)) {
        HTFprintf(stderr, "Bad syntax in TAGSPEC %s:%s\n", "HTMLSRC_" + asciiUpper(kindSplit.before), rest);
        ZBExitRestoringSignals(1);
    }
    HTMLSRC_setTagspec(kind, std::string(specs.before) + ":" + std::string(specs.after));
}

void referer_with_query(std::string_view value)
{
    setting::referer_with_query = startsWithNoCase(value, "SEND")      ? 'S'
                                  : startsWithNoCase(value, "PARTIAL") ? 'P'
                                                                       : 'D';
}

void rule(std::string_view value) { HTParseRuleLine(value); }

void rulesfile(std::string_view value)
{
    if (HTReadRulesFile(value))
        return;
    std::string other = ZBTildeExpand(trimmed(value), false);
    if (other != value && HTReadRulesFile(other))
        return;
    HTFprintf(stderr, _("Zorbel: cannot start, Kemra rules file %s is not available\n"),
              value.empty() ? std::string_view(_("(no name)")) : value);
    ZBExitRestoringSignals(1);
}

void session_limit(std::string_view value)
{
    if (std::optional<int> number = decimal(value))
        setting::session_limit = std::clamp(*number, 1, 10000);
}

void startfile(std::string_view value) { HTSACopy(setting::startfile, value); }
void status_buffer_size(std::string_view value) { setSmallNumber(value, setting::status_buffer_size, 2); }

void suffix(std::string_view value)
{
    if (std::optional<SuffixLine> line = ZBParseSuffixLine(value))
        HTSetSuffix(line->suffix, line->type.empty() ? nullptr : line->type.c_str(), line->encoding.c_str(),
                    line->description.c_str(), line->quality);
}

void suffix_order(std::string_view value)
{
    setting::builtin_suffixes = true;
    bool here = false;
    for (std::string_view item : splitWords(value, ", \t")) {
        if (equalsNoCase(item, "NO_BUILTIN"))
            setting::builtin_suffixes = false;
        else if (equalsNoCase(item, "PRECEDENCE_HERE"))
            here = true;
        else if (equalsNoCase(item, "PRECEDENCE_OTHER"))
            here = false;
        else {
            ZB_TRACE("Invalid SUFFIX_ORDER:%s\n", item);
            break;
        }
    }
    if (here)
        HTFileInitForConfig();
}

void system_editor(std::string_view value)
{
    HTSACopy(setting::editor, value);
    setting::editor_fixed = true;
}

void tagsoup(std::string_view value)
{
    int before = setting::tagsoup;
    ZBEnumLookup(choices::tagsoup, value, setting::tagsoup);
    if (setting::tagsoup != before)
        HTMLDTD_select(setting::tagsoup == 0 ? 1 : 0);
}

void viewer(std::string_view value)
{
    if (std::optional<ViewerLine> line = ZBParseViewerLine(value); line && line->wanted)
        HTSetPresentation(line->type, line->command, std::nullopt,
                          HTFactors{.quality = 1.0, .secs = 3.0, .media = MEDIA_CONFIGURED});
}

void zorbel_sig_file(std::string_view value)
{
    std::string_view name = value.substr(0, 255);
    if (std::optional<std::string> inHome = ZBHomeFileName(name, 256)) {
        HTSACopy(setting::zorbel_sig_file, ZBPathInHome(*inHome, 256));
        ZB_TRACE("ZORBEL_SIG_FILE set to '%s'\n", setting::zorbel_sig_file);
    } else {
        ZB_TRACE("ZORBEL_SIG_FILE '%s' is bad. Ignoring.\n", name);
    }
}

} // namespace key
