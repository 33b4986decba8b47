/// Restrictions: named switches that forbid features, for anonymous accounts and for checking a site.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

struct RestrictionRow {
    const char *name;
    /// Null for "default" and "all", which stand for groups.
    bool *flag;
    bool allowedByDefault;
};

/// The 56 rows, in the order that the help lists them.
std::span<const RestrictionRow> ZBRestrictionTable();

/// Applies a comma-separated list of names or their beginnings; "all" and "default" stand for groups. An unknown name
/// ends the program with status 1. With `fromCommandLine` what is set here cannot be lifted later.
void ZBApplyRestrictions(std::string_view list, bool fromCommandLine = true);
/// The value (0 or 1) of the first restriction whose name begins with `name`, or -1.
int ZBFindRestriction(std::string_view name);
/// Gives a restriction a value; the command line's restrictions are never lifted. False when it was refused.
bool ZBSetRestriction(bool &flag, bool value);
/// The list of restrictions in force.
void ZBPrintRestrictions(std::FILE *stream);
/// The -restrictions option: a list is applied; "?" lists those in force and no value prints the help, both ending
/// the program with status 0.
void ZBPrintRestrictionsHelp(std::optional<std::string_view> value);
