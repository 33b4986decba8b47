/// What start-up, the exit path and the configuration keys ask of modules that are built elsewhere. Each function
/// stands here until its module provides it; the module's header then takes the declaration over.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The screen, the keys and messages.

/// Curses is running.
inline bool ZBCursesActive = false;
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

// Temporary files and the trace log.

void ZBCleanupTemp();
void ZBCloseTempFP(std::FILE *stream);
void ZBRemoveTempsAtExit();
int ZBCloseTraceLog();
bool ZBOpenTraceLog();
/// The trace log's path.
void ZBSetTraceLogName(std::string_view path);

// Paths.

std::string ZBTildeExpand(std::string_view path, bool anywhere);
std::string ZBPathInHome(std::string_view name, size_t size);
std::optional<std::string> ZBHomeFileName(std::string_view name, size_t size);
std::string ZBFileURLFromPath(std::string_view path);

// Character sets.

/// The charset assumed for unlabelled documents, for local files, and for documents naming an unknown one.
void ZBSetAssumedCharset(std::string_view mime);
void ZBSetAssumedLocalCharset(std::string_view mime);
void ZBSetAssumedUnrecCharset(std::string_view mime);
/// Makes the named charset the display charset; false when none has that name.
bool ZBSetDisplayCharsetByName(std::string_view name);
/// The MIME names of all charsets, and the names of those that can be display charsets.
std::vector<std::string> ZBCharsetMimeNames();
std::vector<std::string> ZBDisplayCharsetNames();
/// The display charset's name.
std::string ZBDisplayCharsetName();
/// The charset of outgoing mail; -1 when none has that name.
int ZBMailCharsetByName(std::string_view mime);

// Formats, files and rules.

/// Registers an external viewer from the configuration.
void ZBRegisterViewer(std::string_view type, std::string_view command);
void HTSetSuffix(std::string_view suffix, std::string_view type, std::string_view encoding,
                 std::string_view description, double quality);
/// The built-in suffixes are used (`suffix_order`), and sets the suffix table up at once.
void ZBUseBuiltinSuffixes(bool use);
void ZBSetUpSuffixesNow();
/// Empties the slots of the external-program paths, and fills one slot.
void HTInitProgramPaths(bool reinit);
void HTSetProgramPath(int slot, std::string_view path);
/// Chooses the element table: strict parsing or tag soup.
void HTMLDTD_select(bool strict);
bool HTReadRulesFile(std::string_view name);
void HTParseRuleLine(std::string_view line);
/// Stores the source view's specification of a lexeme kind; false when a part is bad.
bool ZBSetSourceViewSpec(int kind, std::string_view start, std::string_view end);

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

void ZBSetTempDirectory(std::string_view directory);
void ZBOpenCmdScript(std::string_view path);
void ZBOpenCmdLog(const std::vector<std::string> &arguments);
/// Registers the character sets; false when the registry is not ready.
bool ZBStartCharsets();
void ZBFindLocaleCharset();
void ZBSelectDisplayCharset();
void init_color_styles(std::string_view sheets, std::string_view defaults);
void ZBLoadCookies(std::string_view path);
void HTFormatInit();
void ZBSetupTerminal(const char *term);
/// Makes the start page of standard input, as -stdin asks.
void ZBReadStartfileFromStdin();
void ZBSetNumberArrows();
/// Whether an address is fetched with HTTP headers.
bool ZBUsesHTTPHeaders(std::string_view address);
/// The batch run of every document and the interactive run; each gives the exit status.
int ZBRunBatch(const std::vector<std::string> &addresses);
int ZBRunInteractive();

// Addresses.

/// `text` with its %XX escapes decoded.
std::string HTUnEscape(std::string_view text);
/// An address with every byte outside 33 to 126 written as %XX, unless it is a command-style address.
std::string ZBEscapeURL(std::string_view address);
/// A typed text made an address.
std::string ZBTypedTextToURL(std::string_view text, std::string_view label);
/// Adds an address to the list of goto addresses, which also holds every address named on the command line.
void HTAddGotoURL(std::string_view address);
