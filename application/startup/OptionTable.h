/// The rows of the command-line options, and the handlers of the options that do more than set a variable.
#pragma once

#include "application/startup/CommandLine.h"
#include "base/HeapString.h"

#include <span>

enum class OptionKind { Toggle = 1, Set, Unset, Handler, String, Integer, StringPointer, Time };

/// The value of the option may be the next argument.
constexpr unsigned OPTION_VALUE_MAY_FOLLOW = 0x1000;

struct OptionRow {
    const char *name;
    /// The pass bit, and `OPTION_VALUE_MAY_FOLLOW`.
    unsigned type;
    OptionKind kind;
    /// What the option sets: the member that `kind` names. One pointer wide, so that the table stays small.
    union {
        bool *flag = nullptr;
        int *number;
        SettingString *text;
        const char **pointer;
        /// Called with the value, or null for none. The value lies in the argument itself, which it may overwrite.
        void (*handler)(char *value);
    };
    /// A help that begins with '=' names the value before its first line break.
    const char *help;
};

/// The 140 options in table order.
std::span<const OptionRow> ZBOptionTable();

namespace option {

void anonymous(char *value);
void assume_charset(char *value);
void assume_local_charset(char *value);
void assume_unrec_charset(char *value);
void auth(char *value);
void base(char *value);
void cache(char *value);
void child(char *value);
void child_relaxed(char *value);
void convert_to(char *value);
void crawl(char *value);
void display(char *value);
void display_charset(char *value);
void dump(char *value);
void editor(char *value);
void error_file(char *value);
void get_data(char *value);
void help(char *value);
void hiddenlinks(char *value);
void homepage(char *value);
void mime_header(char *value);
void newschunksize(char *value);
void newsmaxchunk(char *value);
void nobold(char *value);
void nobrowse(char *value);
void nocolor(char *value);
void nomore(char *value);
void nopause(char *value);
void noreverse(char *value);
void nounderline(char *value);
void nozap(char *value);
void pauth(char *value);
void post_data(char *value);
void restrictions(char *value);
void selective(char *value);
void source(char *value);
void traversal(char *value);
void version(char *value);
void width(char *value);

} // namespace option

/// Sets the hidden-link mode by name; an unknown name shows the usage text and ends the program with status 255.
void ZBSetHiddenLinks(std::string_view value);
/// Splits "user:password" into its unescaped parts; the user stays alone when the part before ':' is empty.
void ZBSplitCredentials(std::string_view value, std::string &user, std::string &password);
/// The -display option: DISPLAY in the environment and the settings file's display.
void ZBSetDisplay(std::string_view name);
