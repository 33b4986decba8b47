#include "base/ShellCommand.h"

#include "base/Trace.h"
#include "base/ZBStrings.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr std::string_view marker = "%s";

bool isHarmless(char c) { return isAsciiAlnum(c) || contains("_./:@%+,-", c); }

/// The quote that is open at the end of a command, or NUL. Inside a command substitution the quoting starts afresh.
char openQuote(std::string_view command)
{
    std::vector<char> open{'\0'};
    for (size_t i = 0; i < command.size(); ++i) {
        char c = command[i];
        char inside = open.back();
        if (inside != '\0' && c == (inside == '(' ? ')' : inside))
            open.pop_back();
        else if (inside == '\'')
            continue;
        else if (c == '\\')
            ++i;
        else if (command.substr(i).starts_with("$("))
            open.push_back(command[++i]);
        else if (c == '`' || (inside != '"' && contains("'\"(", c)))
            open.push_back(c);
    }
    return contains("'\"", open.back()) ? open.back() : '\0';
}

} // namespace

std::string HTQuoteParameter(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(), isHarmless))
        return std::string(text);
    return '\'' + replaceAll(text, "'", "'\"'\"'") + '\'';
}

void appendShellLiteral(std::string &command, std::string_view text)
{
    std::string word = HTQuoteParameter(text);
    char quote = word == text ? '\0' : openQuote(command);
    command += quote ? quote + word + quote : word;
}

int HTCountCommandArgs(std::string_view format)
{
    int count = 0;
    for (size_t at = 0; (at = format.find(marker, at)) != std::string_view::npos; at += marker.size())
        ++count;
    return count;
}

namespace {

enum class Insertion { Quoted, Unquoted, Expanded };

/// The template from its n-th marker on (1 for the whole), or nothing when it has fewer markers.
std::optional<std::string_view> afterMarkers(std::string_view format, int n)
{
    for (int i = 1; i < n; ++i) {
        size_t at = format.find(marker);
        if (at == std::string_view::npos)
            return std::nullopt;
        format.remove_prefix(at + marker.size());
    }
    return format;
}

void addParameter(std::string &command, std::string_view format, int n, std::string_view value, Insertion insertion)
{
    if (n < 1)
        return;
    if (n == 1)
        command.clear();
    std::optional<std::string_view> rest = afterMarkers(format, n);
    size_t at = rest ? rest->find(marker) : std::string_view::npos;
    if (at == std::string_view::npos)
        return;
    command += rest->substr(0, at);
    if (insertion == Insertion::Quoted)
        appendShellLiteral(command, value);
    else
        command += value;
    if (insertion == Insertion::Expanded)
        ZB_TRACE("PARAM-EXP:%s\n", command);
    else
        ZB_TRACE("PARAM-ADD:%s\n", command);
}

} // namespace

void HTAddParam(std::string &command, std::string_view format, int n, std::string_view value)
{
    addParameter(command, format, n, value, Insertion::Quoted);
}

void HTAddUnquotedParam(std::string &command, std::string_view format, int n, std::string_view value)
{
    addParameter(command, format, n, value, Insertion::Unquoted);
}

void HTAddExpandedParam(std::string &command, std::string_view format, int n, std::string_view value)
{
    addParameter(command, format, n, value, Insertion::Expanded);
}

void HTEndParam(std::string &command, std::string_view format, int n)
{
    if (format.empty())
        return;
    int used = std::min(n, HTCountCommandArgs(format));
    if (used <= 0)
        command += format;
    else
        command += *afterMarkers(format, used + 1);
    ZB_TRACE("PARAM-END:%s\n", command);
}

std::string HTBuildCommand(std::string_view format, std::initializer_list<CommandParameter> parameters)
{
    std::string command;
    int n = 0;
    for (const CommandParameter &parameter : parameters) {
        ++n;
        if (parameter.quoted)
            HTAddParam(command, format, n, parameter.text);
        else
            HTAddExpandedParam(command, format, n, parameter.text);
    }
    HTEndParam(command, format, n);
    return command;
}
