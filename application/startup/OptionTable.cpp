// The option table: the options of the settings, and the options that run a function of their own.
#include "application/startup/OptionTable.h"
#include "application/startup/SettingRows.h"

namespace {

using namespace setting;
using K = OptionKind;

constexpr unsigned NEXT = OPTION_VALUE_MAY_FOLLOW;

constexpr OptionRow flagRow(const char *name, unsigned type, OptionKind kind, bool &flag, const char *help)
{
    return {.name = name, .type = type, .kind = kind, .flag = &flag, .help = help};
}
constexpr OptionRow unset(const char *name, unsigned type, bool &flag, const char *help)
{
    return flagRow(name, type, K::Unset, flag, help);
}
constexpr OptionRow handler(const char *name, unsigned type, void (*function)(char *), const char *help)
{
    return {.name = name, .type = type, .kind = K::Handler, .handler = function, .help = help};
}

/// The options that are not a setting of their own.
struct OwnOption {
    OptionRow row;
    const char *sortAs = nullptr;
};

// clang-format off
constexpr OwnOption ownOptions[] = {
    {handler("anonymous", PASS_2, option::anonymous, "apply the restrictions meant for an anonymous account\n(see -restrictions)")},
    {handler("assume_charset", PASS_3 | NEXT, option::assume_charset, "=MIMEname\nthe charset of documents that name none")},
    {handler("assume_local_charset", PASS_3 | NEXT, option::assume_local_charset, "=MIMEname\nthe charset of local files")},
    {handler("assume_unrec_charset", PASS_3 | NEXT, option::assume_unrec_charset, "=MIMEname\nthe charset used in place of one that is not known")},
    {handler("auth", PASS_3 | NEXT, option::auth, "=id:pw\nthe user and password for protected documents")},
    {handler("base", PASS_3, option::base, "with -source, begin HTML output with a comment naming the\naddress and a BASE element")},
    {handler("cache", PASS_3 | NEXT, option::cache, "=NUMBER\nhow many documents are kept in memory")},
    {handler("child", PASS_3, option::child, "end the program when the start page is left with the left\narrow, and forbid saving to disk and mail")},
    {handler("child_relaxed", PASS_3, option::child_relaxed, "end the program when the start page is left with the left\narrow")},
    {handler("convert_to", PASS_3, option::convert_to, "=FORMAT\nconvert documents to this MIME type (a charset may follow)")},
    {handler("crawl", PASS_3, option::crawl, "with -traversal, write each page to a file; with -dump,\nwrite pages as -traversal would, to standard output")},
    {handler("display", PASS_3 | NEXT, option::display, "=DISPLAY\nthe X display for programs that are started")},
    {handler("display_charset", PASS_3 | NEXT, option::display_charset, "=MIMEname\nthe charset of the terminal")},
    {handler("dump", PASS_1, option::dump, "write each document as text to standard output and end")},
    {handler("editor", PASS_3 | NEXT, option::editor, "=EDITOR\nthe editor, which the settings cannot change")},
    {handler("error_file", PASS_3 | NEXT, option::error_file, "=FILE\nwrite the HTTP status code of the document to this file")},
    {handler("get_data", PASS_2, option::get_data, "read form data for a GET request from standard input,\nending at a line beginning with '---'")},
    {handler("help", PASS_3, option::help, "show this text and end")},
    {handler("hiddenlinks", PASS_3 | NEXT, option::hiddenlinks, "=[option]\nlinks without text: merge, listonly or ignore")},
    {handler("homepage", PASS_3 | NEXT, option::homepage, "=URL\nthe home page, when it is not the start page")},
    {handler("mime_header", PASS_3, option::mime_header, "write the document's source with its MIME headers")},
    {handler("newschunksize", PASS_3 | NEXT, option::newschunksize, "=NUMBER\narticles in each part of a long news listing")},
    {handler("newsmaxchunk", PASS_3 | NEXT, option::newsmaxchunk, "=NUMBER\narticles a news listing holds before it is split")},
    {handler("nobold", PASS_3, option::nobold, "never show bold")},
    {handler("nobrowse", PASS_3, option::nobrowse, "do not show local directories")},
    {handler("nocolor", PASS_3, option::nocolor, "never use colour")},
    {handler("nomore", PASS_3, option::nomore, "leave the -more- marker off the status line")},
    {handler("nopause", PASS_3, option::nopause, "do not pause after messages")},
    {handler("noreverse", PASS_3, option::noreverse, "never show reverse video")},
    {handler("nounderline", PASS_3, option::nounderline, "never underline")},
    {handler("nozap", PASS_3, option::nozap, "=DURATION\nignore the 'z' key: \"initially\" while a page first loads,\n\"full\" always")},
    {handler("pauth", PASS_3 | NEXT, option::pauth, "=id:pw\nthe user and password for the proxy server")},
    {handler("post_data", PASS_2, option::post_data, "read form data for a POST request from standard input,\nending at a line beginning with '---'")},
    {unset("print", PASS_3, restriction::print, "allow printing (the default), the opposite of -noprint")},
    {handler("restrictions", PASS_3, option::restrictions, "=[options]\nforbid features; without a list, show the restrictions")},
    {handler("selective", PASS_3, option::selective, "show only local directories that hold a .www_browsable file")},
    {handler("source", PASS_3, option::source, "write each document's source to standard output and end")},
    {handler("traversal", PASS_3, option::traversal, "follow every http link from the start page")},
    {handler("version", PASS_1, option::version, "show the version and end")},
    {handler("width", PASS_3 | NEXT, option::width, "=NUMBER\nthe width of dumps (80 when not given)")},
};
// clang-format on

constexpr OptionRow fromSetting(const SettingRow &row)
{
    OptionRow option{.name = row.optionName, .type = row.optionType, .kind = row.optionKind, .help = row.help};
    switch (row.kind) {
    case SettingKind::Flag: option.flag = row.flag; break;
    case SettingKind::Number:
    case SettingKind::Seconds:
    case SettingKind::Choice: option.number = row.number; break;
    case SettingKind::Text: option.text = row.text; break;
    case SettingKind::TextPointer: option.pointer = row.pointer; break;
    case SettingKind::TextObject: break;
    }
    return option;
}

constexpr auto hasOption = [](const SettingRow &row) { return row.optionName != nullptr; };

constexpr auto optionRows = settingrows::gather<OptionRow, std::size(ownOptions) + settingrows::countOf(hasOption)>(
    ownOptions, hasOption, fromSetting,
    [](const SettingRow &row) { return std::string_view(row.optionSortAs ? row.optionSortAs : row.optionName); });

} // namespace

std::span<const OptionRow> ZBOptionTable() { return optionRows; }
