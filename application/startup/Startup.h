/// Steps of start-up that the command line, the configuration and main share.
#pragma once

#include <string>
#include <string_view>

/// An address with the bytes outside 33 to 126 escaped, unless it is a command-style address.
std::string ZBEscapedURL(std::string_view address);
/// Typed text, or an argument, made an absolute address; `label` names it in traces.
std::string ZBAddressOf(std::string_view text, std::string_view label);

/// Takes the user's locale from the environment, as setlocale(LC_ALL, "") does, for the categories the program and
/// its libraries consult: character handling, numbers, dates and messages.
void ZBTakeUserLocale();
/// Binds the message catalogue to ZORBEL_LOCALEDIR, or to the build's locale directory.
void ZBSetupMessageCatalogue();
/// The trace file's path: ZORBEL_TRACE_FILE, an absolute one as it stands, or "Zorbel.trace" in the home directory.
std::string ZBTraceFilePath();
/// The configuration file to read: -cfg, ZORBEL_CFG, zorbel_cfg, else the default one; tilde-expanded.
std::string ZBConfigFileName();
/// Chooses the cookie files: the one read (empty counts as unset) and the one written.
void ZBChooseCookieFiles();
/// Standard input from the terminal when it was something else: 1 when it was reopened, 0 when nothing had to be
/// done, -1 when no terminal could be opened.
int ZBReopenInput();
/// Makes the start page of standard input, as -stdin asks: a temporary HTML file that becomes the start file.
void ZBReadStartfileFromStdin();
