/// The settings that the browser's features read.
#pragma once

#include "base/HTList.h"

#include <string>
#include <vector>

/// A printer, downloader or uploader of the menus.
struct ZBListItem {
    std::string name;
    std::string command;
    bool always_enabled = false;
    /// Downloaders and uploaders: the second flag.
    bool override_flag = false;
    /// Printers: lines to a page.
    int pagelen = 66;
};

namespace setting {
/// The menus' printers, downloaders and uploaders, in file order.
inline std::vector<ZBListItem> printers;
inline std::vector<ZBListItem> downloaders;
inline std::vector<ZBListItem> uploaders;
/// Editors that accept a starting line number.
inline HTList<std::string> positionable_editor;
} // namespace setting
