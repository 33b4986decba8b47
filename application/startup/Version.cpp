/*
 * Builds the version text and the default User-Agent from the program's, the protocol library's
 * and the TLS library's versions. Both texts get their TLS part from one helper, whose separator
 * decides between the spaced form and the slash form. Printing the version ends the process, so
 * that call does not return.
 */
#include "application/startup/Version.h"

#include "application/startup/CommandLine.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/Startup.h"
#include "base/BuildConfig.h"
#include "base/Printf.h"
#include "base/Translate.h"
#include "library/net/TLSLibrary.h"

#include <openssl/crypto.h>
#include <openssl/opensslv.h>

extern "C" const char *curses_version();

namespace {

constexpr const char *releaseDate = "2026-12-28";

} // namespace

void ZBAppendTlsVersion(std::string &text, std::string_view separator, bool loadLibrary)
{
    HTSAPrintfCat(text, " SSL-RV%s1.4.1", separator);
    if (separator.starts_with(' '))
        text += ',';
    // The version the program was built with, unless the caller wants the loaded library's own.
    std::string library = loadLibrary && !HTTLSLibraryError() ? OpenSSL_version(OPENSSL_VERSION) : OPENSSL_VERSION_TEXT;
    // With "/" a library text of the form "OpenSSL x.y.z date" becomes "OpenSSL/x.y.z": the first
    // blank takes the separator and the text is cut at the next one. An empty separator leaves the
    // whole text, date included.
    size_t blank = library.find(' ');
    if (blank != std::string::npos && !separator.empty()) {
        library[blank] = separator[0];
        library = library.substr(0, library.find(' ', blank + 1));
    }
    text += ' ' + library;
}

std::string ZBDefaultUserAgent()
{
    std::string agent = HTSprintf("Zorbel/%s protolib-QK/%s", ZBVersion, ZBProtocolLibraryVersion);
    // Every start sets the default, and most runs make no TLS connection: the library is not loaded for it.
    ZBAppendTlsVersion(agent, "/", false);
    return agent;
}

std::string ZBVersionText()
{
    std::string text = HTSprintf(_("%s Version %s (%s)"), "Zorbel", ZBVersion, releaseDate);
    HTSAPrintfCat(text, "\nprotolib-QK %s,", ZBProtocolLibraryVersion);
    ZBAppendTlsVersion(text, " ", true);
    HTSAPrintfCat(text, ", %s\n", curses_version());
    HTSAPrintfCat(text, _("Built on %s%s.\n"), "linux-gnu", " (" __DATE__ " " __TIME__ ")");
    text += "\nCopyright the Zorbel developers.\n"
            "Zorbel is free software, which you may share and change under the terms of its licence.\n"
            "Its source, manual and news are kept with the project.\n"
            "\nSecure connections use the OpenSSL library (https://www.openssl.org/).\n\n";
    return text;
}

void ZBPrintVersion()
{
    // Locale and catalogue must be in place before ZBVersionText runs, because its _() calls look
    // the translations up at that moment.
    ZBTakeUserLocale();
    ZBSetupMessageCatalogue();
    std::string text = ZBVersionText();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    ZBRestoreSignals();
    ZBExitProgram(0);
}
