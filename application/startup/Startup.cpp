#include "application/startup/Startup.h"
#include "application/document/Settings.h"
#include "application/system/Paths.h"

#include "application/Settings.h"
#include "application/startup/Seams.h"
#include "base/BuildConfig.h"
#include "base/ZBStrings.h"
#include "library/Settings.h"

#include <libintl.h>

void ZBSetupMessageCatalogue()
{
    std::optional<std::string_view> directory = ZBGetEnvNonEmpty("ZORBEL_LOCALEDIR");
    bindtextdomain("zorbel", directory ? std::string(*directory).c_str() : ZBLocaleDirectory);
    textdomain("zorbel");
}

std::string ZBTraceFilePath()
{
    std::optional<std::string_view> name = ZBGetEnvNonEmpty("ZORBEL_TRACE_FILE");
    if (name && name->starts_with('/'))
        return std::string(*name);
    return ZBPathInHome(name ? *name : "Zorbel.trace", 256);
}

std::string ZBConfigFileName()
{
    std::string name;
    if (!setting::cfg.empty())
        name = setting::cfg;
    else if (std::optional<std::string_view> env = ZBGetEnvNonEmpty("ZORBEL_CFG"))
        name = *env;
    else if (std::optional<std::string_view> lower = ZBGetEnvNonEmpty("zorbel_cfg"))
        name = *lower;
    else
        name = std::string(ZBConfigDirectory) + "/zorbel.cfg";
    return ZBTildeExpand(name, false);
}

void ZBChooseCookieFiles()
{
    // An empty cookie_file is as good as none: the file in the home directory is meant.
    if (setting::cookie_file.empty())
        HTSACopy(setting::cookie_file, ZBPathInHome(".zorbel_cookies", 256));
    else
        HTSACopy(setting::cookie_file, ZBTildeExpand(setting::cookie_file, false));
    if (!setting::cookie_save_file)
        HTSACopy(setting::cookie_save_file, ZBDumpMode ? std::string("/dev/null") : std::string(setting::cookie_file));
    else if (!setting::cookie_save_file.empty())
        HTSACopy(setting::cookie_save_file, ZBTildeExpand(setting::cookie_save_file, false));
}
