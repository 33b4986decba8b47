/*
 * Turns the names given to the -restrictions option into writes on global switches, and prints
 * which of them are on. One table joins each name to the address of its switch. A list is cut at
 * its commas, each item is matched by its beginning, and the switches it stands for are written
 * through setRow and ZBSetRestriction. What the command line turns on is also remembered by
 * address, and from then on ZBSetRestriction refuses to turn it off. The first two table rows
 * stand for groups and have no switch, so a loop that writes through the pointer must pass over
 * them.
 */
#include "application/startup/Restrictions.h"
#include "application/document/Settings.h"

#include "application/features/viewers/Settings.h"
#include "application/startup/CommandLine.h"
#include "application/startup/ExitAndSignals.h"
#include "application/system/Host.h"
#include "application/system/Settings.h"
#include "base/File.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "library/Settings.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using namespace restriction;

// clang-format off
const RestrictionRow restrictionRows[] = {
    {"default", nullptr, true},               {"all", nullptr, true},
    {"inside_telnet", &inside_telnet, true},  {"outside_telnet", &outside_telnet, false},
    {"telnet_port", &telnet_port, false},     {"inside_ftp", &inside_ftp, true},
    {"outside_ftp", &outside_ftp, false},     {"inside_rlogin", &inside_rlogin, true},
    {"outside_rlogin", &outside_rlogin, false}, {"suspend", &suspend, false},
    {"editor", &editor, false},               {"shell", &shell, false},
    {"bookmark", &bookmark, false},           {"multibook", &multibook, false},
    {"bookmark_exec", &bookmark_exec, false}, {"option_save", &option_save, false},
    {"print", &print, false},                 {"download", &download, false},
    {"disk_save", &disk_save, false},         {"zorbelcgi", &zorbelcgi, false},
    {"exec_frozen", &exec_frozen, false},     {"goto", &goto_, true},
    {"jump", &jump, false},                   {"file_url", &file_url, false},
    {"news_post", &news_post, false},         {"inside_news", &inside_news, true},
    {"outside_news", &outside_news, false},   {"mail", &mail, true},
    {"dotfiles", &dotfiles, false},           {"useragent", &useragent, false},
    {"chdir", &restriction::chdir, false},                 {"dired_support", &dired_support, false},
    {"change_exec_perms", &change_exec_perms, false}, {"zorbelcfg_info", &zorbelcfg_info, false},
    {"zorbelcfg_xinfo", &zorbelcfg_xinfo, false}, {"compileopts_info", &compileopts_info, false},
    {"goto_bibp", &goto_bibp, true},          {"goto_configinfo", &goto_configinfo, false},
    {"goto_cso", &goto_cso, false},           {"goto_file", &goto_file, false},
    {"goto_finger", &goto_finger, true},      {"goto_ftp", &goto_ftp, false},
    {"goto_gopher", &goto_gopher, false},     {"goto_http", &goto_http, true},
    {"goto_https", &goto_https, false},       {"goto_zorbelcgi", &goto_zorbelcgi, false},
    {"goto_zorbelexec", &goto_zorbelexec, false}, {"goto_zorbelprog", &goto_zorbelprog, false},
    {"goto_mailto", &goto_mailto, true},      {"goto_news", &goto_news, false},
    {"goto_nntp", &goto_nntp, false},         {"goto_rlogin", &goto_rlogin, false},
    {"goto_snews", &goto_snews, false},       {"goto_telnet", &goto_telnet, false},
    {"goto_tn3270", &goto_tn3270, false},     {"goto_wais", &goto_wais, true},
};
// clang-format on

struct HelpRow {
    const char *name;
    // A line break starts a further help line, which writeHelpRow indents, so the text carries no
    // indentation of its own.
    const char *text;
};

// Printed in this order, whatever the order of restrictionRows. A name without an exact match in
// that table, such as "exec", is shown with the state "?".
const HelpRow helpRows[] = {
    {"bookmark", "disallow changing the location of the bookmark file"},
    {"bookmark_exec", "disallow execution links via the bookmark file"},
    {"change_exec_perms", "disallow changing the eXecute permission on files\n(but still allow it for directories) "
                          "when local file\nmanagement is enabled."},
    {"chdir", "disallow changing the working directory of zorbel, e.g.,\nto affect the behavior of download command"},
    {"compileopts_info", "disable info on options used to compile the binary"},
    {"default", "same as commandline option -anonymous.  Sets the\ndefault service restrictions for anonymous users.  "
                "Set to\nall restricted, except for: inside_telnet, outside_telnet,\ninside_ftp, outside_ftp, "
                "inside_rlogin, outside_rlogin,\ninside_news, outside_news, telnet_port, jump, mail, print,\nexec, and "
                "goto.  The settings for these, as well as\nadditional goto restrictions for specific URL schemes\n"
                "that are also applied, are derived from definitions\nfixed when the program was built."},
    {"dired_support", "disallow local file management"},
    {"disk_save", "disallow saving to disk in the download and print menus"},
    {"dotfiles", "disallow access to, or creation of, hidden (dot) files"},
    {"download", "disallow some downloaders in the download menu"},
    {"editor", "disallow editing"},
    {"exec", "disable execution scripts"},
    {"exec_frozen", "disallow the user from changing the execution link option"},
    {"file_url", "disallow using G)oto, served links or bookmarks for\nfile: URL's"},
    {"goto", "disable the 'g' (goto) command"},
    {"inside_ftp", "disallow ftps coming from inside your domain"},
    {"inside_news", "disallow USENET news reading and posting coming\nfrom inside your domain"},
    {"inside_rlogin", "disallow rlogins coming from inside your domain"},
    {"inside_telnet", "disallow telnets coming from inside your domain"},
    {"jump", "disable the 'j' (jump) command"},
    {"zorbelcfg_info", "disable viewing of zorbel.cfg configuration file info"},
    {"zorbelcfg_xinfo", "disable extended zorbel.cfg viewing and reloading"},
    {"zorbelcgi", "disallow execution of Zorbel CGI URLs"},
    {"mail", "disallow mail"},
    {"multibook", "disallow multiple bookmark files"},
    {"news_post", "disallow USENET News posting."},
    {"option_save", "disallow saving options in .zorbelrc"},
    {"outside_ftp", "disallow ftp coming from outside your domain"},
    {"outside_news", "disallow USENET news reading and posting coming\nfrom outside your domain"},
    {"outside_rlogin", "disallow rlogins coming from outside your domain"},
    {"outside_telnet", "disallow telnets coming from outside your domain"},
    {"print", "disallow most print options"},
    {"shell", "disallow shell escapes, and zorbelexec, zorbelprog or zorbelcgi\nG)oto's"},
    {"suspend", "disallow Control-Z suspends with escape to shell"},
    {"telnet_port", "disallow specifying a port in telnet G)oto's"},
    {"useragent", "disallow modifications of the User-Agent header"},
};

// Remembers that a group name was used, since the switches alone cannot tell "all" from the same
// names given one by one. Nothing here sets a member back to false.
struct GivenGroups {
    bool all = false;
    bool defaults = false;
};
GivenGroups &givenGroups()
{
    static GivenGroups given;
    return given;
}

/// Restrictions that the command line set, which nothing later lifts.
std::set<const bool *> &fixedRestrictions()
{
    // Built at the first call, so it is ready however early a restriction is set. It holds
    // addresses and not names: a lookup succeeds only with the very variable that restrictionRows
    // points to, never with a copy of it.
    static std::set<const bool *> fixed;
    return fixed;
}

/// `item` begins `name`, where '-' or '_' in the item stands for '_'.
bool itemBegins(std::string_view item, std::string_view name)
{
    // This also keeps `name[i]` in range below. An empty item passes the test and the loop, and so
    // begins every name.
    if (item.size() > name.size())
        return false;
    for (size_t i = 0; i < item.size(); ++i) {
        char c = item[i] == '-' ? '_' : item[i];
        if (c != name[i])
            return false;
    }
    return true;
}

// Needs a row that has a switch, as `row.flag` is followed without a test. A refused change is
// always an attempt to turn something off, so the early return leaves nothing unrecorded.
void setRow(const RestrictionRow &row, bool value, bool fromCommandLine)
{
    if (!ZBSetRestriction(*row.flag, value))
        return;
    if (fromCommandLine && value)
        fixedRestrictions().insert(row.flag);
}

/// Writes a name and its help text in the layout of the usage text, help lines starting in column 21.
void writeHelpRow(std::FILE *stream, std::string_view name, std::string_view help, std::string_view state)
{
    std::string out = "  " + std::string(name);
    bool first = true;
    while (true) {
        size_t end = help.find('\n');
        std::string_view line = help.substr(0, end);
        if (first) {
            // "  bookmark" has 10 characters and gets 10 more. A name of 18 or more characters
            // would fill the column by itself, and then one blank keeps it apart from the text.
            if (out.size() < 20)
                out.append(20 - out.size(), ' ');
            else
                out += ' ';
        } else {
            out += '\n';
            out.append(20, ' ');
        }
        out += line;
        first = false;
        if (end == std::string_view::npos)
            break;
        help.remove_prefix(end + 1);
    }
    // The state follows the last help line, as in "disallow mail (on)". An empty state adds no
    // brackets, which is how "all" and "default" are printed.
    if (!state.empty())
        out += HTSprintf(" (%s)", state);
    out += '\n';
    writeBytes(stream, out);
}

} // namespace

std::span<const RestrictionRow> ZBRestrictionTable() { return restrictionRows; }

ZBRestrictionNotes ZBRestrictionsGiven()
{
    return {.validate = ZBCommandLine.validate,
            .anonymous_applied = ZBCommandLine.anonymous_applied,
            .all_given = givenGroups().all,
            .default_given = givenGroups().defaults};
}

bool ZBSetRestriction(bool &flag, bool value)
{
    // Turning a switch on is never refused, and one that the command line did not turn on can
    // still be turned off.
    if (!value && flag && fixedRestrictions().contains(&flag))
        return false;
    flag = value;
    return true;
}

void ZBApplyRestrictions(std::string_view list, bool fromCommandLine)
{
    std::span<const RestrictionRow> rows = restrictionRows;
    while (true) {
        // Only blanks ahead of an item are dropped. In "print ,mail" the first item keeps its
        // trailing blank, fits no name and ends the program.
        while (!list.empty() && list.front() == ' ')
            list.remove_prefix(1);
        size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        // Tested before the single names, so "a" means the group. An empty item, from an empty
        // list or after a last comma, also counts as "all" and restricts everything.
        if (itemBegins(item, "all")) {
            givenGroups().all = true;
            for (const RestrictionRow &row : rows.subspan(2))
                setRow(row, true, fromCommandLine);
        } else if (itemBegins(item, "default")) {
            givenGroups().defaults = true;
            // This writes both ways: a row allowed by default is turned off. With "mail,default"
            // from the command line, `mail` is already fixed and stays on; without
            // `fromCommandLine` the same list leaves it off.
            for (const RestrictionRow &row : rows.subspan(2))
                setRow(row, !row.allowedByDefault, fromCommandLine);
        } else {
            // The first fitting row wins, so the table's order decides what short forms mean: "do"
            // is "download" and not "dotfiles". A name must also stand before the longer names
            // that begin with it, as "bookmark" does before "bookmark_exec", or it could not be
            // chosen.
            auto found = std::find_if(rows.begin() + 1, rows.end(),
                                      [&](const RestrictionRow &row) { return itemBegins(item, row.name); });
            if (found == rows.end()) {
                // Items ahead of the unknown one have already taken effect. The code below follows
                // `found`, so it relies on the exit call not coming back.
                HTFprintf(stdout, "%s: %s\n", _("unknown restriction"), item);
                ZBExitRestoringSignals(1);
            }
            if (found->flag != nullptr)
                setRow(*found, true, fromCommandLine);
        }
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    // Done after the whole list, so it holds whichever item turned `shell` on, a group included,
    // and also when an earlier call did.
    if (restriction::shell) {
        restriction::goto_zorbelexec = true;
        restriction::goto_zorbelprog = true;
        restriction::goto_zorbelcgi = true;
    }
}

int ZBFindRestriction(std::string_view name)
{
    // Unlike in a list, '-' does not stand for '_' here: "goto-ftp" gives -1. An empty name fits
    // the first row that has a switch.
    for (const RestrictionRow &row : restrictionRows)
        if (row.flag && std::string_view(row.name).starts_with(name))
            return *row.flag ? 1 : 0;
    return -1;
}

void ZBPrintRestrictions(std::FILE *stream)
{
    size_t count = std::count_if(std::begin(restrictionRows), std::end(restrictionRows),
                                 [](const RestrictionRow &row) { return row.flag && *row.flag; });
    if (count == 0) {
        HTFprintf(stream, "%s", _("No restrictions set.\n"));
        return;
    }
    HTFprintf(stream, "%s", _("Restrictions set:\n"));
    for (const RestrictionRow &row : restrictionRows) {
        if (!row.flag || !*row.flag)
            continue;
        // With "goto" itself on, the rows for single schemes add nothing and are left out. The row
        // "goto" is still printed, because its name lacks the underscore, so the heading is never
        // left without an entry.
        if (restriction::goto_ && std::string_view(row.name).starts_with("goto_"))
            continue;
        HTFprintf(stream, "   %s\n", row.name);
    }
}

void ZBPrintRestrictionsHelp(std::optional<std::string_view> value)
{
    // "?" has its special meaning only when it is the whole value; within a list it is looked up
    // as a name.
    if (value && !value->empty() && *value != "?") {
        ZBApplyRestrictions(*value);
        return;
    }
    if (value && *value == "?") {
        ZBPrintRestrictions(stdout);
        ZBExitRestoringSignals(0);
    }
    HTFprintf(stdout, "\n%s\n%s\n%s\n", "USAGE: zorbel -restrictions=[option][,option][,option]",
              "List of Options:", "  ?                 when used alone, list restrictions in effect.");
    writeHelpRow(stdout, "all", "restricts all options.", "");
    std::set<std::string_view> helped;
    for (const HelpRow &help : helpRows) {
        helped.insert(help.name);
        std::string_view name = help.name;
        std::string state;
        if (name != "default") {
            int current = ZBFindRestriction(name);
            // ZBFindRestriction accepts a beginning, so for "exec" it answers with the value of
            // "exec_frozen". The exact comparison here finds that no such row exists and gives "?"
            // instead.
            auto row = std::find_if(std::begin(restrictionRows), std::end(restrictionRows),
                                    [&](const RestrictionRow &r) { return name == r.name; });
            state = row == std::end(restrictionRows) ? "?" : current == 1 ? "on" : "off";
        }
        writeHelpRow(stdout, name, help.text, state);
    }
    HTFprintf(stdout, "\n%s\n", "Other restrictions (see the user's guide):");
    size_t width = 0;
    bool first = true;
    int listed = 0;
    for (const RestrictionRow &row : restrictionRows) {
        if (listed == 37)
            break;
        ++listed;
        if (helped.contains(row.name) || std::string_view(row.name) == "all" || !row.flag)
            continue;
        const char *state = *row.flag ? "on" : "off";
        // The 5 covers what is printed around the two words: two characters ahead of the name, "
        // (" and ")". "goto_bibp" with "off" takes 9 + 3 + 5 = 17.
        width += std::string_view(row.name).size() + std::string_view(state).size() + 5;
        if (width > 50) {
            HTFprintf(stdout, "\n");
            // The entry that did not fit opens the new line, so the width starts again with its
            // own length and it gets two blanks ahead of it rather than a comma.
            width = std::string_view(row.name).size() + std::string_view(state).size() + 5;
            first = true;
        }
        HTFprintf(stdout, "%s%s (%s)", first ? "  " : ", ", row.name, state);
        first = false;
    }
    HTFprintf(stdout, "\n");
    ZBExitRestoringSignals(0);
}
