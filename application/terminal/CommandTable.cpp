/*
 * Looks up command rows by code or by name in a table that it does not own. `ZBUseCommandRows` has
 * to come first: until then the span is empty and the lookups find nothing. The name list is built
 * from the same rows on first request and kept until freed.
 */
#include "application/terminal/CommandTable.h"

#include <optional>
#include <strings.h>

namespace {

/// The rows that the main loop's table gave at start, and the name list built from them.
struct CommandTableState {
    // Only a view: the rows must outlive every lookup.
    std::span<const ZBCommandRow> commands;
    std::optional<HTList<std::string>> nameList;
};
CommandTableState state;

bool equalNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

void ZBUseCommandRows(std::span<const ZBCommandRow> rows) { state.commands = rows; }

std::span<const ZBCommandRow> ZBAllCommandRows() { return state.commands; }

const ZBCommandRow *ZBCommandByCode(ZBCommand command)
{
    int code = ZBCodeOf(command);
    // Negative codes are turned away before the cast, which would make them huge.
    if (code <= 0 || static_cast<size_t>(code) >= state.commands.size())
        return nullptr;
    return &state.commands[code];
}

const ZBCommandRow *ZBCommandByName(std::string_view name)
{
    if (name.empty())
        return nullptr;
    const ZBCommandRow *prefixed = nullptr;
    int prefixes = 0;
    for (const ZBCommandRow &row : state.commands) {
        std::string_view rowName = row.name;
        if (equalNoCase(rowName, name))
            return &row;
        // With rows AB and AC, "a" counts two prefixes and gives null. An exact name returns at
        // once, whatever was counted before.
        if (rowName.size() > name.size() && equalNoCase(rowName.substr(0, name.size()), name)) {
            prefixed = &row;
            ++prefixes;
        }
    }
    return prefixes == 1 ? prefixed : nullptr;
}

int ZBCommandCodeByName(std::string_view name)
{
    const ZBCommandRow *row = ZBCommandByName(name);
    return row ? ZBCodeOf(row->code) : -1;
}

HTList<std::string> &ZBCommandNameList()
{
    if (!state.nameList) {
        state.nameList.emplace();
        for (const ZBCommandRow &row : state.commands)
            if (row.description)
                state.nameList->addObject(row.name);
    }
    return *state.nameList;
}

void ZBFreeCommandNameList() { state.nameList.reset(); }
