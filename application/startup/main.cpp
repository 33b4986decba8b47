// The program's entry: the settings are gathered from the environment, the command line, the configuration file and
// the settings file, in that order of precedence from weakest to strongest, and then one run begins.
#include "application/Settings.h"
#include "application/browser/Documents.h"
#include "application/browser/MainLoop.h"
#include "application/browser/commands/Commands.h"
#include "application/document/Settings.h"
#include "application/features/bookmarks/Bookmarks.h"
#include "application/features/cookies/CookieFile.h"
#include "application/features/sessions/Sessions.h"
#include "application/features/viewers/HTInit.h"
#include "application/features/viewers/Settings.h"
#include "application/html/PrettySource.h"
#include "application/startup/Charsets.h"
#include "application/startup/CommandLine.h"
#include "application/startup/ConfigFile.h"
#include "application/startup/ConfigKeys.h"
#include "application/startup/ConfigReload.h"
#include "application/startup/ExitAndSignals.h"
#include "application/startup/ProgramHost.h"
#include "application/startup/RcFile.h"
#include "application/startup/Restrictions.h"
#include "application/startup/Seams.h"
#include "application/startup/Startup.h"
#include "application/startup/Version.h"
#include "application/system/Paths.h"
#include "application/system/SafeFiles.h"
#include "application/system/Settings.h"
#include "application/system/TempFiles.h"
#include "application/system/TraceLog.h"
#include "application/system/URLType.h"
#include "application/terminal/EditKeyMaps.h"
#include "application/terminal/KeyInput.h"
#include "application/terminal/KeyMap.h"
#include "application/terminal/Messages.h"
#include "application/terminal/Prompt.h"
#include "application/terminal/Settings.h"
#include "application/terminal/Styles.h"
#include "base/BuildConfig.h"
#include "base/HTAtom.h"
#include "base/OutOfMemory.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/Settings.h"
#include "library/access/HTAccess.h"
#include "library/markup/HTMLDTD.h"
#include "library/markup/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void takeProgramName(const char *path)
{
    std::string_view name = path ? path : "";
    size_t slash = name.rfind('/');
    ZBCommandLine.program_name = slash == std::string_view::npos ? name : name.substr(slash + 1);
}

void setBuiltInDefaults()
{
    std::string help = std::string("file://localhost") + ZBHelpDirectory;
    HTSACopy(setting::helpfile, help + "/index.html");
    HTSACopy(setting::startfile, ZBEscapedURL(help + "/start.html"));
    HTSACopy(setting::default_index_file, help + "/search.html");
    HTSACopy(setting::useragent, ZBDefaultUserAgent());
    setenv("ZORBEL_VERSION", ZBVersion, 1);
}

/// The private temporary directory: created when missing, and it must be a directory.
void prepareTemporaryDirectory()
{
    std::optional<std::string_view> chosen = ZBGetEnvNonEmpty("ZORBEL_TEMP_SPACE");
    if (!chosen)
        chosen = ZBGetEnvNonEmpty("TMPDIR");
    std::string path = ZBTildeExpand(chosen ? *chosen : "/tmp/", false);
    if (std::optional<std::string_view> user = ZBGetEnvNonEmpty("USER"))
        if (size_t at = path.find("$USER"); at != std::string::npos)
            path.replace(at, 5, *user);
    if (!path.ends_with('/'))
        path += '/';
    struct stat status = {};
    bool found = stat(path.c_str(), &status) == 0;
    if (!found) {
        mkdir(path.c_str(), 0700);
        found = stat(path.c_str(), &status) == 0;
    }
    if (!found || !S_ISDIR(status.st_mode)) {
        HTFprintf(stderr, "%s: %s\n", path, _("No such directory"));
        ZBExitRestoringSignals(1);
    }
    ZBSetTempDirectory(path);
}

void setHostDefaults()
{
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        HTSACopy(setting::zorbel_host_name, host);
    restriction::news_post = !setting::news_posting;
}

void openCommandFiles(int argc, char **argv)
{
    if (!setting::cmd_script.empty())
        ZBOpenCmdScript(ZBTildeExpand(setting::cmd_script, false));
    if (!setting::cmd_log.empty())
        ZBOpenCmdLog(ZBMaskedArguments(argc, argv));
}

/// Everything before the configuration file: the first two passes and the arguments from standard input.
void readEarlyArguments(int argc, char **argv)
{
    if (ZBGetEnvNonEmpty("ZORBEL_TRACE"))
        setting::trace = true;
    ZBSetTraceLogName(ZBTraceFilePath());
    ZBParseArguments(argc, argv, PASS_1);
    ZBTakeUserLocale();
    ZBSetupMessageCatalogue();
    setBuiltInDefaults();
    prepareTemporaryDirectory();
    setHostDefaults();
    ZBParseArguments(argc, argv, PASS_2);
    ZBReadStdinArguments(argc, argv);
    if (ZBCommandLine.validate) {
        ZBApplyRestrictions("all");
        setting::tlog = false;
    }
    // Opened once -tlog is known, and after -validate has had its say about it.
    if (setting::trace)
        ZBOpenTraceLog();
    openCommandFiles(argc, argv);
    HTSACopy(setting::jump_prompt, _("Jump to (use '?' for list): "));
}

void readConfiguration()
{
    std::string config = ZBConfigFileName();
    if (!ZBFileReadable(config)) {
        HTFprintf(stderr, _("\nConfiguration file \"%s\" is not available.\n\n"), config);
        ZBExitRestoringSignals(1);
    }
    if (ZBStartCharsets() <= 0) {
        HTFprintf(stderr, "%s", _("\nZorbel character sets not declared.\n\n"));
        ZBExitRestoringSignals(1);
    }
    if (std::optional<std::string> inHome = ZBHomeFileName(".zorbelsig", 256)) {
        HTSACopy(setting::zorbel_sig_file, ZBPathInHome(*inHome, 256));
        ZB_TRACE("ZORBEL_SIG_FILE set to '%s'\n", setting::zorbel_sig_file);
    } else {
        ZB_TRACE("ZORBEL_SIG_FILE '%s' is bad. Ignoring.\n", ".zorbelsig");
    }
    HTMLDTD_select(1);
    HTSACopy(setting::cfg, config);
    read_cfg(config, "main program", 1, nullptr);
    if (std::optional<std::string_view> key = ZBGetEnvNonEmpty("SSL_CLIENT_KEY_FILE")) {
        HTSACopy(setting::ssl_client_key_file, *key);
        ZB_TRACE("HTGetSSLHandle: client keyfile is set to %s by SSL_CLIENT_KEY_FILE\n", *key);
    }
    if (std::optional<std::string_view> cert = ZBGetEnvNonEmpty("SSL_CLIENT_CERT_FILE")) {
        HTSACopy(setting::ssl_client_cert_file, *cert);
        ZB_TRACE("HTGetSSLHandle: client certfile is set to %s by SSL_CLIENT_CERT_FILE\n", *cert);
    }
    if (!setting::ZBDumpMode) {
        ZBCacheTagStyleHashes();
        init_color_styles(setting::zss ? std::optional<std::string_view>(setting::zss.view()) : std::nullopt,
                          "zorbel.zss;blue-background.zss;bright-blue.zss;midnight.zss;"
                          "mild-colors.zss;opaque.zss");
    }
    read_rc(nullptr);
    ZBUseLocaleCharset();
}

/// Piped input that no option asked for is read and counted, so that the writer is not left blocked.
void drainUnwantedInput()
{
    if (ZBCommandLine.stdin_used || setting::stdin_startfile || isatty(0) || !(isatty(1) || isatty(2)))
        return;
    size_t count = 0;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        count += got;
    if (count > 0) {
        HTFprintf(stderr, _("Ignored %d characters from standard input.\n"), count);
        HTFprintf(stderr, "%s", _("Use \"-stdin\" or \"-\" to tell how to handle piped input.\n"));
    }
}

void readLateArguments(int argc, char **argv)
{
    if (std::optional<std::string_view> home = ZBGetEnvNonEmpty("WWW_HOME"))
        HTSACopy(setting::startfile, ZBEscapedURL(*home));
    HTSACopy(setting::homepage, ZBAddressOf(setting::startfile, "ZorbelHome"));
    ZBParseArguments(argc, argv, PASS_3);
    ZBApplyStdinArguments();
    drainUnwantedInput();
    if (setting::stdin_startfile)
        ZBReadStartfileFromStdin();
    if (setting::tagsoup)
        HTMLDTD_select(0);
    ZBSelectDisplayCharset(setting::character_set);
    ZBChooseCookieFiles();
    if (setting::persistent_cookies)
        ZBLoadCookies(setting::cookie_file);
    if (std::optional<std::string_view> help = ZBGetEnvNonEmpty("ZORBEL_HELPFILE"))
        HTSACopy(setting::helpfile, *help);
    if (std::optional<std::string_view> space = ZBGetEnvNonEmpty("ZORBEL_SAVE_SPACE"))
        setting::save_space = *space;
    if (!setting::save_space.empty()) {
        setting::save_space = ZBTildeExpand(setting::save_space, false);
        if (!setting::save_space.ends_with('/'))
            setting::save_space += '/';
    }
    HTFormatInit();
    if (!HTFileSetUpForConfig())
        HTFileInit();
    // A User-Agent that hides the program's name is allowed, but the user should know that it was changed.
    std::string_view agent = setting::useragent.view();
    if (!agent.empty() && !contains(agent, "Zorbel") && !contains(agent, "Z_o_r_b_e_l"))
        ZBAlertOrPrint("Warning:", _("User-Agent string does not contain \"Zorbel\" or \"Z_o_r_b_e_l\""));
}

void chooseNumbering()
{
    int &mode = setting::keypad_mode;
    if (setting::nonumbers) {
        setting::number_links = false;
        setting::number_fields = false;
        mode = 0;
    }
    if (ZBCrawl() && !setting::number_links)
        mode = setting::number_fields ? 2 : 0;
    else if (mode != 1 && mode != 2)
        mode = setting::number_links ? 1 : setting::number_fields ? 2 : mode;
    if (mode == 0)
        ZBSetNumberArrows();
    if (setting::vi_keys_always_on)
        ZBSetViKeys();
    if (setting::emacs_keys_always_on)
        ZBSetEmacsKeys();
}

void applyLateChoices(FetchRequest &request)
{
    if (!ZBCommandLine.output_format.empty())
        request.outputFormat = HTAtom_for(ZBCommandLine.output_format);
    // -head, -reload and -force_html are for the first document.
    request.head = setting::head;
    request.reload = setting::reload;
    request.force_html = setting::force_html;
    if (setting::reload)
        request.forceReload = 1;
    if (setting::preparsed)
        HTPreparsedFormatInit();
    chooseNumbering();
    if (!ZBCommandLine.popup_flag)
        setting::use_select_popups = !setting::use_select_popups;
    if (!ZBCommandLine.show_cursor_flag)
        setting::show_cursor = !setting::show_cursor;
    if (ZBCommandLine.base && ZBCommandLine.output_format == "www/download")
        setting::prepend_base_to_source = true;
    if (setting::ZBDumpMode || restriction::multibook || setting::block_multi_bookmarks) {
        setting::block_multi_bookmarks = true;
        setting::multi_bookmark_support = 0;
        restriction::multibook = true;
    }
    if (setting::ZBDumpMode) {
        setting::source_cache = 0;
        setting::partial = false;
    }
}

[[noreturn]] void refuseStartfile(const char *message)
{
    HTFprintf(stderr, message, setting::startfile);
    ZBExitRestoringSignals(1);
}

void checkStartfile()
{
    std::string_view start = setting::startfile;
    if (setting::head && !ZBUsesHTTPHeaders(start))
        refuseStartfile("The '-head' switch is for http HEAD requests and cannot be used for\n'%s'.\n");
    if (ZBCommandLine.mime_header && !ZBUsesHTTPHeaders(start))
        refuseStartfile("The '-mime_header' switch is for http URLs and cannot be used for\n'%s'.\n");
    if (ZBTraversal() && !start.starts_with("http"))
        refuseStartfile("The '-traversal' switch is for http URLs and cannot be used for\n'%s'.\n");
}

void applyUserLocality()
{
    bool local = ZBUserIsLocal();
    ZB_TRACE(local ? "ZBMain: User in Local domain\n" : "ZBMain: User in REMOTE domain\n");
    using namespace restriction;
    setting::telnet_access = setting::telnet_access && !(local ? inside_telnet : outside_telnet);
    setting::news_access = setting::news_access && !(local ? inside_news : outside_news);
    setting::ftp_access = setting::ftp_access && !(local ? inside_ftp : outside_ftp);
    setting::rlogin_access = setting::rlogin_access && !(local ? inside_rlogin : outside_rlogin);
}

/// What the command line decided for the fetches and the batch output.
void passFetchChoices()
{
    ZBFetchChoices fetch;
    fetch.validate = ZBCommandLine.validate;
    // Only a home page that -homepage named is tried in place of a start file that failed.
    if (ZBCommandLine.homepage != setting::startfile.view())
        fetch.homepage = ZBCommandLine.homepage;
    if (ZBCommandLine.post_data)
        fetch.post_data = ZBCommandLine.form_data;
    else if (ZBCommandLine.get_data)
        fetch.get_data = ZBCommandLine.form_data;
    ZBSetFetchChoices(std::move(fetch));
    auto given = [](const std::string &text) { return text.empty() ? std::nullopt : std::optional<std::string>(text); };
    ZBSetPresetCredentials(false, {given(ZBCommandLine.auth_user), given(ZBCommandLine.auth_password)});
    ZBSetPresetCredentials(true, {given(ZBCommandLine.proxy_user), given(ZBCommandLine.proxy_password)});
}

/// The documents of a batch run: every address named, the start page last.
std::vector<std::string> batchAddresses()
{
    std::vector<std::string> addresses = ZBCommandLine.addresses;
    addresses.push_back(std::string(setting::startfile));
    HTAddGotoURL(setting::startfile);
    return addresses;
}

/// The interactive run, with what it needs beyond the batch run's settings.
int runInteractive(FetchRequest &request)
{
    ZBCacheTagStyleHashes();
    setting::with_backspaces = false;
    // A display charset that shows no byte from 128 to 155 takes the single byte CSI for the escape it stands for.
    ZBSetCSIAsEscape(UCLowestShown(setting::character_set) > 155);
    RestoreSession();
    int status = ZBRunInteractive(request);
    ZBFreeRecallList(ZBRECALL_GENERAL);
    ZBFreeRecallList(ZBRECALL_MAIL);
    return status;
}

/// The screen is drawn on standard output. A run that needs it where standard output is no terminal (a script, a
/// pipe, cron) says so and fails before a byte of the screen is written, instead of filling the file or pipe with
/// escape sequences and ending as if it had worked. A run that takes its keys from a command script was set up to
/// draw wherever its caller sent it.
void requireTerminal()
{
    if (isatty(1) || !setting::cmd_script.empty())
        return;
    std::fprintf(stderr, "%s\n",
                 _("zorbel: the screen needs a terminal, and standard output is none "
                   "(use -dump to write a page there)"));
    ZBExitRestoringSignals(1);
}

} // namespace

int main(int argc, char **argv)
{
    installOutOfMemoryHandler();
    ZBInstallProgramHost();
    ZBUseCommandRows(ZBCommandRows());
    ZBInitEditKeymaps();
    ZBinitKeymap();
    takeProgramName(argc > 0 ? argv[0] : nullptr);
    readEarlyArguments(argc, argv);
    readConfiguration();
    readLateArguments(argc, argv);
    if (setting::show_cfg) {
        // Listing the configuration leaves the user's files as they were: no session is saved.
        ZBCleanupTemp();
        ZBRestoreSignals();
        ZBExitProgram(0);
    }
    // The request of the first document; the run hands it on to every fetch after it.
    FetchRequest request;
    applyLateChoices(request);
    ZBInstallSignalHandlers();
    checkStartfile();
    if (!setting::ZBDumpMode) {
        requireTerminal();
        HTMLSRC_init_caches(false);
        ZBSetupTerminal(setting::term);
    }
    HTSACopy(setting::startfile, ZBAddressOf(setting::startfile, "STARTFILE"));
    if (!ZBCommandLine.homepage.empty()) {
        ZBCommandLine.homepage = ZBAddressOf(ZBCommandLine.homepage, "HOMEPAGE");
        if (!ZBCommandLine.homepage.empty())
            HTSACopy(setting::homepage, ZBCommandLine.homepage);
    }
    if (ZBCommandLine.homepage.empty())
        ZBCommandLine.homepage = setting::startfile;
    applyUserLocality();
    ZBSetConfigValue("broken_ftp_retr", "ProFTPD 1.2.5");
    ZBSetConfigValue("broken_ftp_retr", "spftp/");
    ZBSetConfigValue("broken_ftp_epsv", "(Version wu-2.6.2-12)");
    if (setting::bookmark_file.empty())
        set_default_bookmark_file("zorbel_bookmarks.html");
    passFetchChoices();
    int status = setting::ZBDumpMode ? ZBRunBatch(batchAddresses(), request) : runInteractive(request);
    if (setting::ZBDumpMode && setting::persistent_cookies)
        ZBStoreCookies(setting::cookie_save_file);
    if (!setting::ZBDumpMode)
        ZBShutdown();
    ZBRestoreSignals();
    ZBExitProgram(status);
}
