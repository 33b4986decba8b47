/// The settings that the library reads.
#pragma once

namespace setting {

/// The default style sheet is built with every indent 0.
inline bool no_margins = false;

} // namespace setting

/// A batch mode (-dump, -source) writes documents to standard output and never starts the screen.
inline bool ZBDumpMode = false;
