/// The command line: the option table, the three passes over the arguments, arguments from standard input, and the
/// usage and version texts.
#pragma once

#include "base/HTList.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// When an option acts: before anything else, before the configuration file, or after it and the settings file.
enum OptionPass : unsigned { PASS_1 = 1, PASS_2 = 2, PASS_3 = 4 };

/// What the command line decided that only start-up reads.
struct CommandLineChoices {
    /// Cleared by -popup and -show_cursor: start-up then inverts those settings.
    bool popup_flag = true;
    bool show_cursor_flag = true;
    /// -base was given.
    bool base = false;
    /// -tagsoup was given.
    bool tagsoup = false;
    /// -validate, and whether the anonymous restrictions were applied.
    bool validate = false;
    bool anonymous_applied = false;
    /// -post_data or -get_data.
    bool post_data = false;
    bool get_data = false;
    /// -mime_header.
    bool mime_header = false;
    /// -dump, -source and the like set the screen width of the batch run.
    int columns = 0;
    /// The -homepage address; empty when not given.
    std::string homepage;
    /// The POST data, or the query of -get_data.
    std::string form_data;
    /// The output format named by -source, -base and -convert_to; empty for none.
    std::string output_format;
    /// A charset that -convert_to or -display_charset chose.
    std::string display_charset;
    /// Documents named on the command line, in order, once pass 3 has run.
    std::vector<std::string> addresses;
    /// The arguments read from standard input that belong to pass 3, in order.
    std::vector<std::string> saved_stdin_arguments;
    /// Standard input was read for arguments.
    bool stdin_used = false;
    /// The credentials of -auth and -pauth.
    std::string auth_user, auth_password, proxy_user, proxy_password;
    /// The index of "--" on the command line, after which every argument is an address.
    std::optional<int> end_of_options;
    /// The name the program was called by.
    std::string program_name;
};
inline CommandLineChoices ZBCommandLine;

/// Handles one argument, `argv[0]`, in one pass; `argv[1]` is the next one, taken as a value where the option wants
/// one. `index` (none for an argument from standard input) is advanced past a value that was taken. True when an
/// option of this pass was applied, or the argument was "-", "--" or an address with an index.
bool parse_arg(char **argv, unsigned mask, int *index);

/// Runs a pass over `argv[1]` to `argv[argc - 1]`.
void ZBParseArguments(int argc, char **argv, unsigned mask);

/// Reads a line of standard input without its trailing white space. False at the end of the input, and with
/// `stopAtMark` for a line beginning with "---". A line of form data may hold a password: its trace shows no text.
bool ZBReadStdinLine(std::string &line, bool stopAtMark, bool formData = false);

/// Reads the arguments of standard input when some argument is "-": pass-2 options act at once, the rest are kept.
void ZBReadStdinArguments(int argc, char **argv);
/// Applies the kept arguments from standard input as pass 3.
void ZBApplyStdinArguments();

/// The arguments with the values of -auth and -pauth masked, for logs.
std::vector<std::string> ZBMaskedArguments(int argc, char **argv);
/// One argument as a trace or a log may show it: the value of -auth and -pauth masked.
std::string ZBMaskedArgument(std::string_view argument);

/// The usage text on standard output, then the end of the program with `status`.
[[noreturn]] void ZBUsage(int status);
/// The usage text.
void ZBWriteUsage(std::FILE *stream);
/// The version text on standard output, then the end of the program with status 0.
[[noreturn]] void ZBPrintVersion();
