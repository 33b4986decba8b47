#include "base/ShellCommand.h"

#include "base/Trace.h"
#include "base/ZBStrings.h"

#include <algorithm>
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

std::string HTBuildCommand(std::string_view format, std::initializer_list<CommandParameter> parameters)
{
    std::string command;
    for (const CommandParameter &parameter : parameters) {
        size_t at = format.find(marker);
        if (at == std::string_view::npos)
            break;
        command += format.substr(0, at);
        format.remove_prefix(at + marker.size());
        if (parameter.quoted) {
            appendShellLiteral(command, parameter.text);
            ZB_TRACE("PARAM-ADD:%s\n", command);
        } else {
            command += parameter.text;
            ZB_TRACE("PARAM-EXP:%s\n", command);
        }
    }
    command += format;
    ZB_TRACE("PARAM-END:%s\n", command);
    return command;
}
