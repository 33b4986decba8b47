/// The page on the screen as a mouse click meets it: its links and fields, the scroll bar and the top and bottom
/// lines, which the key reader's click handling (application/terminal/Mouse.h) maps to a command.
#pragma once

#include "application/terminal/Mouse.h"

struct ZBScreenPage;

/// What a click in reader mode `mode` meets on `page` as it stands on the screen now.
ZBClickScreen ZBClickScreenOf(const ZBScreenPage &page, int mode);
