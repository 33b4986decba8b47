/// What the build decides: the version and where the program's own files are.
#pragma once

extern const char *const ZBVersion;
/// Holds the default configuration file and the style sheets. No directory here ends in '/'.
extern const char *const ZBConfigDirectory;
extern const char *const ZBHelpDirectory;
extern const char *const ZBLocaleDirectory;
