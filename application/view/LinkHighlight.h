/// Drawing the links of the page highlighted (the current link) or normal, with the search target emphasised.
#pragma once

#include <string_view>

struct ZBScreenPage;

/// Draws screen link n highlighted (on) or normal; `target` is the search text being emphasised, or empty.
void ZBhighlight(const ZBScreenPage &page, bool on, int n, std::string_view target);
/// The emphasis of a search target on the main window.
void ZBStartTargetEmphasis();
void ZBStopTargetEmphasis();
