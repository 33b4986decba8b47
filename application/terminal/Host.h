/// What the terminal layer asks of the features and the start-up code above it. Declarations only.
#pragma once

#include <string>
#include <string_view>

/// Stores a copy of a message shown on the status line in the ring of recent messages.
void ZBStoreMessage(std::string_view text);

// What the curses layer asks of start-up.
/// Reopens standard input from the terminal when it is not one: 0 nothing to do, 1 reopened, -1 no terminal.
int ZBReopenInput();
/// The handler of interrupts, which the curses layer installs for SIGINT while it runs.
void ZBInterruptHandler(int signal_number);
/// The path to open for a configuration-like file `name` read from `parent` (empty for none).
std::string ZBLocateConfigFile(std::string_view name, std::string_view parent, std::string_view defaultFile);
/// Parses the source view's tag specifications again after a style reload.
void HTMLSRC_reload_caches();
