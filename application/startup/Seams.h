/// What start-up, the exit path and the configuration keys ask of modules that are built elsewhere. Each function
/// stands here until its module provides it; the module's header then takes the declaration over.
#pragma once

#include "application/terminal/Curses.h"
#include "application/terminal/StatusLine.h"
#include "application/terminal/Styles.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The screen, the keys and messages.

/// Closes the command script and the command log.
void ZBCloseCmdScriptAndLog();
/// The key value of a key description; -1 when it is invalid.
int ZBKeyCodeByName(std::string_view description);
/// Binds a key to a command in the key map, or in the directory editor's map; 0 when that failed.
int ZBRemapKey(std::string_view key, std::string_view command, bool forOverrides);
/// The code of a command, or -1.
int ZBCommandCodeByName(std::string_view name);
/// Binds a key to an edit action in the chosen edit-key maps (0 all); 0 when that failed.
int ZBSetEditKeyAction(int key, int action, int selection);
/// The code of an edit action, or -1.
int ZBEditActionCode(std::string_view name);

/// The names of the edit-key maps, in the order of their numbers.
std::vector<std::string> ZBEditMapNames();

// Features.

void set_default_bookmark_file(std::string_view name);
void add_menu_item(std::string_view entry);
/// Forgets the directory editor's menu entries of the configuration.
void ZBDiredFreeMenu();
bool ZBJumpInit(std::string_view prefix, std::string_view description);
void ZBAddLocalhostAlias(std::string_view host);
void SaveSession();
/// A traversal was interrupted.
void ZBTraversalInterrupted();

// Start-up steps and the two kinds of run.

void ZBOpenCmdScript(std::string_view path);
void ZBOpenCmdLog(const std::vector<std::string> &arguments);
void ZBSetNumberArrows();
/// The interactive run; it gives the exit status. (The batch run is `ZBRunBatch`, application/browser/MainLoop.h.)
int ZBRunInteractive();

// Addresses.

/// Adds an address to the list of goto addresses, which also holds every address named on the command line.
void HTAddGotoURL(std::string_view address);
