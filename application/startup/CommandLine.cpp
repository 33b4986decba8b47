#include "application/startup/CommandLine.h"
#include "application/document/Settings.h"

#include "application/Settings.h"
#include "application/features/viewers/Settings.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/OptionTable.h"
#include "application/startup/Seams.h"
#include "application/startup/Startup.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"
#include "library/markup/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

/// What stands in traces and logs for a secret value.
constexpr std::string_view maskedValue = "********";

struct OptionMatch {
    const OptionRow *row = nullptr;
    /// Where the inline value starts in the argument, or npos when there is none.
    size_t valueStart = std::string_view::npos;
};

/// The row of an option argument, given without its dashes: the first whose name the argument begins with, '-'
/// standing for '_', followed by the end, a blank, ':', '=', '+', or a '-' that is not followed by a letter.
OptionMatch findOption(std::string_view argument)
{
    for (const OptionRow &row : ZBOptionTable()) {
        std::string_view name = row.name;
        if (argument.size() < name.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = argument[i] == name[i] || (argument[i] == '-' && name[i] == '_');
        if (!same)
            continue;
        std::string_view rest = argument.substr(name.size());
        if (rest.empty())
            return {&row};
        char next = rest[0];
        if (next == ' ' || next == '\t') {
            size_t start = argument.find_first_not_of(" \t", name.size());
            return {&row, start == std::string_view::npos ? argument.size() : start};
        }
        if (next == ':' || next == '=')
            return {&row, name.size() + 1};
        if (next == '+' || (next == '-' && !(rest.size() > 1 && isAsciiAlpha(rest[1]))))
            return {&row, name.size()};
    }
    return {};
}

/// The argument without its one or two leading dashes.
size_t dashes(std::string_view argument) { return argument.starts_with("--") ? 2 : 1; }

bool isSecret(const OptionRow *row)
{
    return row && (std::string_view(row->name) == "auth" || std::string_view(row->name) == "pauth");
}

bool isOption(std::string_view argument, const int *index)
{
    if (argument.size() < 2 || argument[0] != '-')
        return false;
    const std::optional<int> &end = ZBCommandLine.end_of_options;
    return !(index && end && *index > *end);
}

/// The boolean value of an option's text: nothing when it is none of the words.
std::optional<bool> booleanOf(std::string_view value)
{
    if (value.starts_with('1') || value.starts_with('+') || equalsNoCase(value, "on") || equalsNoCase(value, "true"))
        return true;
    if (value.starts_with('0') || value.starts_with('-') || equalsNoCase(value, "off") || equalsNoCase(value, "false"))
        return false;
    return std::nullopt;
}

void applyFlag(const OptionRow &row, const char *value)
{
    if (value) {
        if (std::optional<bool> flag = booleanOf(value))
            *row.flag = *flag;
        return;
    }
    switch (row.kind) {
    case OptionKind::Set: *row.flag = true; break;
    case OptionKind::Unset: *row.flag = false; break;
    default: *row.flag = !*row.flag; break;
    }
}

void applyRow(const OptionRow &row, char *value)
{
    switch (row.kind) {
    case OptionKind::Toggle:
    case OptionKind::Set:
    case OptionKind::Unset: applyFlag(row, value); break;
    case OptionKind::Handler: row.handler(value); break;
    case OptionKind::String:
        if (value)
            HTSACopy(*row.text, value);
        break;
    case OptionKind::Integer:
        if (value)
            *row.number = static_cast<int>(std::strtol(value, nullptr, 0));
        break;
    case OptionKind::StringPointer:
        if (value)
            *row.pointer = value;
        break;
    case OptionKind::Time:
        if (value)
            if (std::optional<double> secs = ZBscanFloatStr(value))
                *row.number = static_cast<int>(*secs * 1000);
        break;
    }
}

void takeNonOption(std::string_view argument, unsigned mask)
{
    static std::optional<std::string> pending;
    if (mask == PASS_3) {
        if (pending) {
            std::string address = ZBAddressOf(*pending, "NONOPTION");
            HTAddGotoURL(address);
            ZBCommandLine.addresses.push_back(address);
        }
        pending = std::string(argument);
    }
    HTSACopy(setting::startfile, ZBEscapedURL(argument));
    ZB_TRACE("parse_arg startfile:%s\n", setting::startfile);
}

} // namespace

std::string ZBMaskedArgument(std::string_view argument)
{
    if (!argument.starts_with('-'))
        return std::string(argument);
    size_t skip = dashes(argument);
    OptionMatch match = findOption(argument.substr(skip));
    if (!isSecret(match.row) || match.valueStart == std::string_view::npos)
        return std::string(argument);
    return std::string(argument.substr(0, skip + match.valueStart)) + std::string(maskedValue);
}

std::vector<std::string> ZBMaskedArguments(int argc, char **argv)
{
    std::vector<std::string> masked;
    for (int i = 0; i < argc; ++i) {
        std::string_view argument = argv[i];
        masked.push_back(ZBMaskedArgument(argument));
        if (i == 0 || !argument.starts_with('-') || i + 1 >= argc)
            continue;
        OptionMatch match = findOption(argument.substr(dashes(argument)));
        if (isSecret(match.row) && match.valueStart == std::string_view::npos) {
            masked.emplace_back(maskedValue);
            ++i;
        }
    }
    return masked;
}

bool parse_arg(char **argv, unsigned mask, int *index)
{
    char *argument = argv[0];
    ZB_TRACE("parse_arg(arg_name=%s, mask=%u, count=%d)\n", ZBMaskedArgument(argument), mask, index ? *index : -1);

    if (std::strcmp(argument, "--") == 0) {
        if (index)
            ZBCommandLine.end_of_options = *index;
        return true;
    }
    if (std::strcmp(argument, "-") == 0)
        return true;
    if (!isOption(argument, index)) {
        takeNonOption(argument, mask);
        return index != nullptr;
    }

    char *name = argument + dashes(argument);
    ZB_TRACE("parse_arg lookup(%s)\n", ZBMaskedArgument(argument).substr(dashes(argument)));
    OptionMatch match = findOption(name);
    if (!match.row) {
        HTFprintf(stderr, _("%s: Invalid Option: %s\n"),
                  ZBCommandLine.program_name.empty() ? "ZORBEL" : ZBCommandLine.program_name,
                  ZBMaskedArgument(argument));
        ZBUsage(-1);
    }
    const OptionRow &row = *match.row;
    char *value = match.valueStart == std::string_view::npos ? nullptr : name + match.valueStart;
    if (!value && (row.type & OPTION_VALUE_MAY_FOLLOW) && index) {
        value = argv[1];
        if (value)
            ++*index;
        ZB_TRACE("...arg:%s\n", value && isSecret(&row) ? maskedValue : std::string_view(value ? value : "(null)"));
    }
    if (!(row.type & mask)) {
        ZB_TRACE("...skip (mask %u/%d)\n", mask, row.type & (PASS_1 | PASS_2 | PASS_3));
        return false;
    }
    applyRow(row, value);
    // Only -tagsoup itself chooses the parser, so that other options leave the configuration's choice alone.
    if (row.flag == &ZBCommandLine.tagsoup)
        setting::tagsoup = ZBCommandLine.tagsoup ? 1 : 0;
    return true;
}

void ZBParseArguments(int argc, char **argv, unsigned mask)
{
    for (int i = 1; i < argc; ++i)
        parse_arg(&argv[i], mask, &i);
}

bool ZBReadStdinLine(std::string &line, bool stopAtMark, bool formData)
{
    if (!ZBReadWholeLine(line, stdin)) {
        ZB_TRACE("...mark: %s\n", "(EOF)");
        return false;
    }
    line.resize(ZBTrimTrailing(line).size());
    if (stopAtMark && line.starts_with("---")) {
        ZB_TRACE("...mark: %s\n", line);
        return false;
    }
    ZB_TRACE("...data: %s\n", formData ? std::string(maskedValue) : ZBMaskedArgument(line));
    return true;
}

void ZBReadStdinArguments(int argc, char **argv)
{
    if (std::none_of(argv + 1, argv + argc, [](const char *argument) { return std::strcmp(argument, "-") == 0; }))
        return;
    ZB_TRACE("processing stdin arguments\n");
    ZBCommandLine.stdin_used = true;
    std::string line;
    while (ZBReadStdinLine(line, true)) {
        std::string kept = line;
        char *lineArgv[] = {line.data(), nullptr};
        if (!parse_arg(lineArgv, PASS_2, nullptr) && !kept.empty()) {
            ZBCommandLine.saved_stdin_arguments.push_back(kept);
            ZB_TRACE("...StdinArg:%s\n", ZBMaskedArgument(kept));
        } else {
            ZB_TRACE("...complete:%s\n", ZBMaskedArgument(kept));
        }
    }
    ZB_TRACE("...done with stdin arguments\n");
}

void ZBApplyStdinArguments()
{
    for (std::string &argument : ZBCommandLine.saved_stdin_arguments) {
        char *lineArgv[] = {argument.data(), nullptr};
        parse_arg(lineArgv, PASS_3, nullptr);
    }
    ZBCommandLine.saved_stdin_arguments.clear();
}

namespace {

constexpr size_t helpColumn = 20;

std::string currentValue(const OptionRow &row)
{
    switch (row.kind) {
    case OptionKind::Toggle:
    case OptionKind::Set: return *row.flag ? "on" : "off";
    case OptionKind::Unset: return *row.flag ? "off" : "on";
    case OptionKind::Integer: return HTSprintf("%d", *row.number);
    case OptionKind::StringPointer: return *row.pointer && **row.pointer ? *row.pointer : "";
    case OptionKind::Time: return HTSprintf("%.3f", *row.number / 1000.0);
    default: return "";
    }
}

void appendUsageRow(std::string &out, std::string_view name, std::string_view help, std::string_view value)
{
    std::string head = "  -" + std::string(name);
    bool wrapped = false;
    if (help.starts_with('=')) {
        size_t end = help.find('\n');
        head += help.substr(0, end);
        help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
        if (head.size() >= helpColumn) {
            out += head + '\n';
            head = std::string(helpColumn, ' ');
            wrapped = true;
        }
    }
    // The help starts in the column after the head's room, and always after a blank.
    if (head.size() < helpColumn)
        head.append(helpColumn - head.size(), ' ');
    else if (!wrapped)
        head += ' ';
    out += head;
    for (bool first = true;; first = false) {
        size_t end = help.find('\n');
        if (!first)
            out += '\n' + std::string(helpColumn, ' ');
        out += help.substr(0, end);
        if (end == std::string_view::npos)
            break;
        help.remove_prefix(end + 1);
    }
    if (!value.empty())
        out += HTSprintf(" (%s)", value);
    out += '\n';
}

} // namespace

void ZBWriteUsage(std::FILE *stream)
{
    std::string out = HTSprintf(_("USAGE: %s [options] [file]\n"),
                                ZBCommandLine.program_name.empty() ? "zorbel" : ZBCommandLine.program_name);
    out += _("Options are:\n");
    appendUsageRow(out, "", "receive options and arguments from stdin", "");
    for (const OptionRow &row : ZBOptionTable())
        appendUsageRow(out, row.name, row.help, currentValue(row));
    writeBytes(stream, out);
}

void ZBUsage(int status)
{
    ZBWriteUsage(stdout);
    std::fflush(stdout);
    ZBExitRestoringSignals(status);
}
