// Stand-ins for functions whose modules are not built yet. Each one says so when it is first reached; the module that
// defines the real function deletes its stand-in here.
#include "application/startup/Seams.h"
#include "base/Ascii.h"
#include "base/Host.h"
#include "base/Printf.h"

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

void ZBCleanupTemp() {}
void ZBCloseTempFP(std::FILE *stream) { std::fclose(stream); }
void ZBRemoveTempsAtExit() {}
int ZBCloseTraceLog() { return 0; }
bool ZBOpenTraceLog()
{
    notBuilt("the trace log");
    return false;
}
void ZBSetTraceLogName(std::string_view) {}

std::string ZBTildeExpand(std::string_view path, bool)
{
    const char *home = std::getenv("HOME");
    if (path.starts_with("~/") && home)
        return std::string(home) + std::string(path.substr(1));
    return std::string(path);
}
std::string ZBPathInHome(std::string_view name, size_t)
{
    const char *home = std::getenv("HOME");
    return std::string(home ? home : "/tmp") + "/" + std::string(name);
}
std::optional<std::string> ZBHomeFileName(std::string_view name, size_t)
{
    if (name.empty() || name.starts_with('/') || name.find("..") != std::string_view::npos)
        return std::nullopt;
    return std::string(name);
}
std::string ZBFileURLFromPath(std::string_view path) { return "file://localhost" + std::string(path); }

void ZBSetAssumedCharset(std::string_view) { notBuilt("the charset registry"); }
void ZBSetAssumedLocalCharset(std::string_view) { notBuilt("the charset registry"); }
void ZBSetAssumedUnrecCharset(std::string_view) { notBuilt("the charset registry"); }
bool ZBSetDisplayCharsetByName(std::string_view)
{
    notBuilt("the charset registry");
    return false;
}
std::vector<std::string> ZBCharsetMimeNames() { return {}; }
std::vector<std::string> ZBDisplayCharsetNames() { return {}; }
std::string ZBDisplayCharsetName() { return "utf-8"; }
std::vector<std::string> ZBEditMapNames() { return {"Default"}; }
int ZBMailCharsetByName(std::string_view)
{
    notBuilt("the charset registry");
    return -1;
}

void ZBRegisterViewer(std::string_view, std::string_view) { notBuilt("the viewer registry"); }
void HTSetSuffix(std::string_view, std::string_view, std::string_view, std::string_view, double)
{
    notBuilt("the suffix table");
}
void ZBUseBuiltinSuffixes(bool) {}
void ZBSetUpSuffixesNow() { notBuilt("the suffix table"); }
void HTInitProgramPaths(bool) {}
void HTSetProgramPath(int, std::string_view) { notBuilt("the program paths"); }
void HTMLDTD_select(bool) {}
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

std::string HTUnEscape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isAsciiHex(text[i + 1]) && isAsciiHex(text[i + 2])) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}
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

void ZBSetTempDirectory(std::string_view) {}
void ZBOpenCmdScript(std::string_view) { notBuilt("the command script"); }
void ZBOpenCmdLog(const std::vector<std::string> &) { notBuilt("the command log"); }
bool ZBStartCharsets() { return true; }
void ZBFindLocaleCharset() {}
void ZBSelectDisplayCharset() {}
void init_color_styles(std::string_view, std::string_view) {}
void ZBLoadCookies(std::string_view) {}
void HTFormatInit() {}
void ZBSetupTerminal(const char *) {}
void ZBReadStartfileFromStdin() { notBuilt("reading the start page from standard input"); }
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
