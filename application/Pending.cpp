// Stand-ins for functions whose modules are not built yet. Each one says so when it is first reached; the module that
// defines the real function deletes its stand-in here.
#include "application/features/viewers/HTInit.h"
#include "application/startup/Seams.h"
#include "application/system/Host.h"
#include "base/Ascii.h"
#include "base/Host.h"
#include "base/Printf.h"
#include "charsets/UCAux.h"
#include "charsets/UCMap.h"
#include "charsets/UCRegistry.h"
#include "library/host/Addresses.h"
#include "library/protocols/file/HTFile.h"
#include "library/streams/HTFormat.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

void notBuilt(const char *what)
{
    static std::set<std::string> told;
    if (told.insert(what).second)
        std::fprintf(stderr, "zorbel: %s is not built yet\n", what);
}

} // namespace

// The status line.

void ZBShowAlert(std::string_view) { notBuilt("the status line"); }
void ZBShowInfo(std::string_view) { notBuilt("the status line"); }
void ZBShowUserMsg(std::string_view) { notBuilt("the status line"); }
void ZBShowStatus(std::string_view) { notBuilt("the status line"); }
bool ZBConfirm(std::string_view)
{
    notBuilt("the status line");
    return false;
}
bool ZBConfirmCancelled() { return false; }
int ZBCursesActive = 0;

int ZBURLTypeOf(std::string_view)
{
    notBuilt("the address classification");
    return 0;
}

// The charset registry: until it is built, every name is unknown and no charset is registered.

long UCByteToUnicode(unsigned char byte, UCHandle)
{
    notBuilt("the charset tables");
    return byte;
}
int ZBStartCharsets() { return 1; }
void ZBFindLocaleCharset() {}
void ZBSelectDisplayCharset(UCHandle) {}
int UCCharsetCount() { return 0; }
const char *UCDisplayName(UCHandle) { return nullptr; }
const char *UCMIMEName(UCHandle) { return nullptr; }
UCHandle UCGetZBhndl_byMIME(std::string_view) { return UCNoCharset; }
UCHandle safeUCGetZBhndl_byMIME(std::string_view) { return UCNoCharset; }
UCHandle UCGetZBhndl_byAnyName(std::string_view) { return UCNoCharset; }

// Formats, suffixes and program paths.

void HTFormatInit() {}
void HTFileInit() {}
void HTSetPresentation(std::string_view, std::optional<std::string_view>, std::optional<std::string_view>, HTFactors)
{
    notBuilt("the viewer registry");
}
void HTSetSuffix(std::string_view, const char *, const char *, const char *, double) { notBuilt("the suffix table"); }
void HTInitProgramPaths() {}
void HTSetProgramPath(int, std::string_view) { notBuilt("the program paths"); }

// The screen, the keys and messages.

void ZBLeaveScreen() {}
void ZBSleepAlert() {}
void ZBnoVideo(int) { notBuilt("the screen attributes"); }
void ZBCloseCmdScriptAndLog() {}
void ZBRemapKeyLine(std::string_view) { notBuilt("the key map"); }
bool zorbel_chg_color(int, int, int)
{
    notBuilt("the colour pairs");
    return true;
}
int ZBDefaultForeground() { return -1; }
int ZBDefaultBackground() { return -1; }
void add_to_zss_list(std::string_view) { notBuilt("the colour styles"); }
void clear_zss_list() { notBuilt("the colour styles"); }
std::vector<std::string> ZBEditMapNames() { return {"Default"}; }

// Rules and the source view.

bool HTReadRulesFile(std::string_view)
{
    notBuilt("the rules file");
    return true;
}
void HTParseRuleLine(std::string_view) { notBuilt("the rules file"); }
bool ZBSetSourceViewSpec(int, std::string_view, std::string_view)
{
    notBuilt("the source view");
    return true;
}

// Features.

void set_default_bookmark_file(std::string_view) {}
void add_menu_item(std::string_view) { notBuilt("the directory editor"); }
bool ZBJumpInit(std::string_view, std::string_view)
{
    notBuilt("the jump files");
    return true;
}
void ZBAddLocalhostAlias(std::string_view) { notBuilt("the localhost aliases"); }
void ZBConfigCookies() {}
void ZBStoreCookies(std::string_view) {}
void SaveSession() {}
void ZBTraversalInterrupted() {}

// Start-up steps and the runs.

void ZBOpenCmdScript(std::string_view) { notBuilt("the command script"); }
void ZBOpenCmdLog(const std::vector<std::string> &) { notBuilt("the command log"); }
void init_color_styles(std::string_view, std::string_view) {}
void ZBLoadCookies(std::string_view) {}
void ZBSetupTerminal(const char *) {}
void ZBSetNumberArrows() {}
bool ZBUsesHTTPHeaders(std::string_view address)
{
    return address.starts_with("http:") || address.starts_with("https:");
}
int ZBRunBatch(const std::vector<std::string> &)
{
    notBuilt("the batch run");
    return 1;
}
int ZBRunInteractive()
{
    notBuilt("the interactive run");
    return 1;
}

// Addresses.

std::string ZBEscapeURL(std::string_view address)
{
    std::string out;
    for (char c : address) {
        if (byteOf(c) > 32 && byteOf(c) < 127)
            out += c;
        else
            out += HTSprintf("%%%02X", byteOf(c));
    }
    return out;
}
std::string ZBTypedTextToURL(std::string_view text, std::string_view) { return std::string(text); }
void HTAddGotoURL(std::string_view) {}
