/// Reading the configuration again while the program runs, and the page that shows it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

struct FetchRequest;

/// What commands switched while the program ran (the tag-soup rules, the comment and quote readings, the centring of
/// tables, the images' links and labels) becomes the settings, so that they are shown, saved and read again as they
/// are in force: before the options form is written or posted, the settings file is written, or the configuration
/// is read again.
void ZBSettleSwitches();

/// Reads the configuration file and then the current settings again. Cookie files and persistent cookies stay as
/// they were until the next run.
void ZBReloadConfiguration();

/// Writes the body of the configuration page for `primary`: the notes, links and every line of the files, as HTML.
/// Nothing is set while it is written.
void ZBWriteConfigInfo(std::FILE *page, std::string_view primary);

/// Writes the body of the page of build definitions: what the build chose, one name and value a line.
void ZBWriteCompileOptions(std::FILE *page);

/// Writes the configuration page (the address ZORBELCFG:, or ZORBELCFG://reload to read the configuration again
/// first), or takes the one written before while its file is still there. The address of its file, or nothing when
/// it could not be written. The fetch dispatcher's `ZBConfigInfoPage` and `ZBCompileOptionsPage`
/// (application/browser/FetchPages.h) write these pages and load them.
std::optional<std::string> ZBWriteConfigInfoPage(FetchRequest &request, std::string_view address);
/// The same for the page of build definitions (ZORBELCOMPILEOPTS:).
std::optional<std::string> ZBWriteCompileOptionsPage(FetchRequest &request);
