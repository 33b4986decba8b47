/// What start-up, the exit path and the configuration keys ask of modules that are built elsewhere. Each function
/// stands here until its module provides it; the module's header then takes the declaration over.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The screen, the keys and messages.

/// Leaves the screen: the cursor to the last line, which is cleared, and curses stopped.
void ZBLeaveScreen();
/// Pauses for `alertsecs` while the screen is on.
void ZBSleepAlert();
/// Suppresses the attributes of `flags`: 1 bold, 2 reverse, 4 underline.
void ZBnoVideo(int flags);
/// Closes the command script and the command log.
void ZBCloseCmdScriptAndLog();
/// Binds keys as a `keymap` line says; the line's own messages go to standard error.
void ZBRemapKeyLine(std::string_view value);
/// Sets colour pair `number`; false when the colours are refused.
bool zorbel_chg_color(int number, int foreground, int background);
/// The terminal's default colours.
int ZBDefaultForeground();
int ZBDefaultBackground();
void add_to_zss_list(std::string_view name);
void clear_zss_list();

/// The names of the edit-key maps, in the order of their numbers.
std::vector<std::string> ZBEditMapNames();

// Formats, files and rules.

bool HTReadRulesFile(std::string_view name);
void HTParseRuleLine(std::string_view line);

// Features.

void set_default_bookmark_file(std::string_view name);
void add_menu_item(std::string_view entry);
bool ZBJumpInit(std::string_view prefix, std::string_view description);
void ZBAddLocalhostAlias(std::string_view host);
/// Rebuilds the per-domain cookie settings from the settings.
void ZBConfigCookies();
void ZBStoreCookies(std::string_view path);
void SaveSession();
/// A traversal was interrupted.
void ZBTraversalInterrupted();

// Start-up steps and the two kinds of run.

void ZBOpenCmdScript(std::string_view path);
void ZBOpenCmdLog(const std::vector<std::string> &arguments);
void init_color_styles(std::string_view sheets, std::string_view defaults);
void ZBLoadCookies(std::string_view path);
void ZBSetupTerminal(const char *term);
void ZBSetNumberArrows();
/// Whether an address is fetched with HTTP headers.
bool ZBUsesHTTPHeaders(std::string_view address);
/// The batch run of every document and the interactive run; each gives the exit status.
int ZBRunBatch(const std::vector<std::string> &addresses);
int ZBRunInteractive();

// Addresses.

/// An address with every byte outside 33 to 126 written as %XX, unless it is a command-style address.
std::string ZBEscapeURL(std::string_view address);
/// A typed text made an address.
std::string ZBTypedTextToURL(std::string_view text, std::string_view label);
/// Adds an address to the list of goto addresses, which also holds every address named on the command line.
void HTAddGotoURL(std::string_view address);
