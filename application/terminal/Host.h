/// What the terminal layer asks of the features, the start-up code, the configuration and the main loop above it.
/// Declarations only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Stores a copy of a message shown on the status line in the ring of recent messages.
void ZBStoreMessage(std::string_view text);

// What the curses layer and the key reader ask of start-up.
/// Reopens standard input from the terminal when it is not one: 0 nothing to do, 1 reopened, -1 no terminal.
int ZBReopenInput();
/// The path to open for a configuration-like file `name` read from `parent` (empty for none).
std::string ZBLocateConfigFile(std::string_view name, std::string_view parent, std::string_view defaultFile);
/// Parses the source view's tag specifications again after a style reload.
void HTMLSRC_reload_caches();
/// The window-size handler; it sets the size-change flag when the size changed.
void ZBOnWindowResize(int signal_number);
/// The size changed and the main loop has not redrawn for it yet; the flag is the signal handler's.
bool ZBRecentSizeChange();
void ZBSetRecentSizeChange(bool changed);
/// The normal end of an interactive run, before the exit.
void ZBShutdown();
/// A "set" line of a command script: a configuration key, else a settings-file name; false when unknown.
bool ZBSetConfigValue(std::string_view key, std::string_view value);
bool ZBsetRcValue(std::string_view name, std::string_view value);

// The main loop and the page on the screen, for the mouse and the popups.
/// Shows the current link's status line again.
void ZBShowLinkStatus();
/// Makes `line` (from 1) the top line of the page.
void ZBSetTopLine(int line);
/// Text fields need activation before they are edited (the main loop's flag).
bool ZBTextFieldsNeedActivation();
/// An edit left with STOP: the text fields of the page need activation again before they are edited.
void ZBRequireTextFieldActivation();
/// Remembers a query in the list of search queries that the page search shares.
void HTAddSearchQuery(std::string_view query);
/// The earlier search queries, newest first.
std::vector<std::string> ZBSearchQueries();
