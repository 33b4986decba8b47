/// Reading the configuration again while the program runs, and the page that shows it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

/// The configuration file that start-up read.
inline std::string ZBConfigFilePath;

/// Reads the configuration file and then the current settings again. Cookie files and persistent cookies stay as
/// they were until the next run.
void ZBReloadConfiguration();

/// Writes the body of the configuration page for `primary`: the notes, links and every line of the files, as HTML.
/// Nothing is set while it is written.
void ZBWriteConfigInfo(std::FILE *page, std::string_view primary);

/// Writes the body of the page of build definitions: what the build chose, one name and value a line.
void ZBWriteCompileOptions(std::FILE *page);
