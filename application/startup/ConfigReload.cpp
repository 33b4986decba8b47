#include "application/startup/ConfigReload.h"

#include "application/Settings.h"
#include "application/html/PrettySource.h"
#include "application/startup/ConfigFile.h"
#include "application/startup/ConfigKeys.h"
#include "application/startup/RcFile.h"
#include "application/startup/Seams.h"
#include "application/system/Paths.h"
#include "application/terminal/Settings.h"
#include "base/BuildConfig.h"
#include "base/Printf.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "library/Settings.h"
#include "library/host/Host.h"
#include "library/host/TempFiles.h"

namespace {

/// What a reload must not change before the next run.
struct CookieChoice {
    bool persistent;
    std::string file;
    std::string saveFile;
};

CookieChoice currentCookieChoice()
{
    return {setting::persistent_cookies, std::string(setting::cookie_file), std::string(setting::cookie_save_file)};
}

void keepCookieChoice(const CookieChoice &before)
{
    if (setting::persistent_cookies != before.persistent) {
        setting::persistent_cookies = before.persistent;
        ZBShowAlert(_("persistent cookies state will be changed in next session only."));
    }
    if (!setting::persistent_cookies)
        return;
    if (setting::cookie_file != before.file) {
        HTSACopy(setting::cookie_file, before.file);
        ZB_TRACE("cookie file can be changed in next session only, restored.\n");
    }
    if (setting::cookie_save_file != before.saveFile) {
        HTSACopy(setting::cookie_save_file, before.saveFile);
        ZB_TRACE("cookie save file can be changed in next session only, restored.\n");
    }
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
}

std::string styleSheetURL()
{
    std::string sheet =
        setting::zss.empty() ? std::string(ZBConfigDirectory) + "/zorbel.zss" : std::string(setting::zss);
    return escaped(ZBFileURLFromPath(sheet));
}

} // namespace

void ZBReloadConfiguration()
{
    if (restriction::option_save)
        return;
    std::string saved;
    std::FILE *file = ZBOpenTemp(saved, ".rc", "w");
    if (!file) {
        ZBShowAlert(_("Can't open temporary file!"));
        return;
    }
    if (!ZBWriteRcFile(file)) {
        ZBShowAlert(_("Unable to save Options!"));
        ZBRemoveTemp(saved);
        return;
    }
    // Unlike the cookie names, nothing else waits for the next run: a reload goes on when they are unset.
    CookieChoice before = currentCookieChoice();
    HTMLSRC_reload_caches();
    ZBFreeConfigState();
    read_cfg(ZBConfigFilePath, "main program", 1, nullptr);
    read_rc(std::fopen(saved.c_str(), "re"));
    ZBRemoveTemp(saved);
    keepCookieChoice(before);
}

void ZBWriteConfigInfo(std::FILE *page, std::string_view primary)
{
    HTFprintf(page, "<pre>\n");
    const char *readFrom = _("The following is read from your zorbel.cfg file.");
    if (restriction::zorbelcfg_xinfo) {
        HTFprintf(page, "<em>%s</em>\n\n", readFrom);
    } else {
        HTFprintf(page, "<em>%s\n%s", readFrom, _("Please read the distribution"));
        std::string defaultFile = ZBDefaultConfigFile();
        if (primary != defaultFile) {
            HTFprintf(page, " <a href=\"%s\">zorbel.cfg</a> ", escaped(ZBFileURLFromPath(defaultFile)));
            HTFprintf(page, "%s</em>\n\n", _("for more comments."));
        } else {
            HTFprintf(page, " </em>zorbel.cfg<em> ");
            HTFprintf(page, "%s</em>\n", _("for more comments."));
        }
    }
    if (restriction::compileopts_info) {
        HTFprintf(page, "%s ", _("See also"));
        HTFprintf(page, "<a href=\"%s\">%s</a>", styleSheetURL(), _("color-style configuration"));
        HTFprintf(page, "\n\n");
    } else {
        HTFprintf(page, "%s</pre><ul><li>", _("See also"));
        HTFprintf(page, "<a href=\"%s\">%s</a>", "ZORBELCOMPILEOPTS:", _("compile time options"));
        HTFprintf(page, "<li>");
        HTFprintf(page, "<a href=\"%s\">%s</a>", styleSheetURL(), _("color-style configuration"));
        HTFprintf(page, "</ul><pre>\n");
    }
    if (setting::default_user_mode == 2)
        HTFprintf(page, "  <a href=\"%s//reload\">%s</a>\n", "ZORBELCFG:", _("RELOAD THE CHANGES"));
    HTFprintf(page, "\n    #<em>%s <a href=\"%s\">%s</a></em>\n", _("Your primary configuration"),
              escaped(ZBFileURLFromPath(primary)), escaped(primary));
    // Showing reads the files in a mode of its own: no setting, and not the program paths, changes.
    ZBReadConfigFile(primary, "", 1, page, nullptr);
    HTFprintf(page, "</pre>\n");
}

void ZBWriteCompileOptions(std::FILE *page)
{
    struct Definition {
        const char *name;
        std::string value;
    };
    const Definition derived[] = {
        {"", ""},
        {"VERSION", ZBVersion},
        {"CONFIG_DIRECTORY", ZBConfigDirectory},
        {"HELP_DIRECTORY", ZBHelpDirectory},
        {"LOCALE_DIRECTORY", ZBLocaleDirectory},
        {"COMPILER", __VERSION__},
        {"BUILT", __DATE__ " " __TIME__},
    };
    const Definition defined[] = {
        {"ALT_CHAR_SET", "acs_map"},   {"TLS", "OpenSSL"},      {"COLOUR_STYLES", "yes"},
        {"PERSISTENT_COOKIES", "yes"}, {"SOURCE_CACHE", "yes"},
    };
    HTFprintf(page, "<pre>\n");
    HTFprintf(page, "\n%s<br>\n<em>config.cache</em>\n",
              _("The following data were derived during the automatic configuration/build\nprocess of this copy of "
                "Zorbel.  When reporting a bug, please include a copy\nof this page."));
    for (const Definition &row : derived)
        HTFprintf(page, "%-35s %s\n", row.name, escaped(row.value));
    HTFprintf(page, "\n%s<br>\n<em>zorbel_cfg.h</em>\n",
              _("The following data were used as automatically-configured compile-time\ndefinitions when this copy "
                "of Zorbel was built."));
    for (const Definition &row : defined)
        HTFprintf(page, "%-35s %s\n", row.name, escaped(row.value));
    HTFprintf(page, "</pre>\n");
}
