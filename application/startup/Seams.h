/// What start-up, the exit path and the configuration keys ask of modules that are built elsewhere. Each function
/// stands here until its module provides it; the module's header then takes the declaration over.
#pragma once

#include "application/features/Host.h"
#include "application/terminal/Curses.h"
#include "application/terminal/StatusLine.h"
#include "application/terminal/Styles.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The screen, the keys and messages.

// Features.

void ZBAddLocalhostAlias(std::string_view host);

// Start-up steps and the two kinds of run.

/// The interactive run; it gives the exit status. (The batch run is `ZBRunBatch`, application/browser/MainLoop.h.)
int ZBRunInteractive();

// Addresses.

// `HTAddGotoURL` and `ZBGotoURLs`: application/features/Host.h.
