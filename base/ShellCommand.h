/// Command templates: the one way in which outside text reaches a shell.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

/// `text` as one word for a POSIX shell, quoted unless it is plainly harmless. The empty text stays empty.
[[nodiscard]] std::string HTQuoteParameter(std::string_view text);

/// Appends `text` so that the shell takes it literally, whether `command` ends outside quotes or inside single or
/// double quotes, and leaves the quoting as it was.
void appendShellLiteral(std::string &command, std::string_view text);

/// The number of "%s" markers in a template.
int HTCountCommandArgs(std::string_view format);

/// Shell text from the user or the configuration, such as an editor with its options: it is inserted as it stands.
struct Unquoted {
    std::string_view text;
};

/// What replaces one marker: any string, which is quoted, or `Unquoted`.
struct CommandParameter {
    template <class Text> CommandParameter(const Text &value) : text(value) {}
    CommandParameter(Unquoted value) : text(value.text), quoted(false) {}

    std::string_view text;
    bool quoted = true;
};

/// The template with its n-th "%s" replaced by the n-th parameter. Spare parameters are ignored, spare markers stay.
[[nodiscard]] std::string HTBuildCommand(std::string_view format, std::initializer_list<CommandParameter> parameters);

// Building a command one parameter at a time: add parameters 1 to n in turn, then end with n. Parameter 1 starts a
// new command. Each addition appends the template's text before the n-th marker and then the value; a template with
// fewer markers ignores the spare parameters.

/// Adds `value` as a quoted word.
void HTAddParam(std::string &command, std::string_view format, int n, std::string_view value);
/// Adds `value` as it stands.
void HTAddUnquotedParam(std::string &command, std::string_view format, int n, std::string_view value);
/// Adds `value` as it stands: the program part of a command, such as an editor with its options.
void HTAddExpandedParam(std::string &command, std::string_view format, int n, std::string_view value);
/// Appends the template's text after the last marker used.
void HTEndParam(std::string &command, std::string_view format, int n);
