#include "application/startup/Charsets.h"

#include "base/Trace.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"

void ZBAssumeCharset(std::string_view mime)
{
    UCHandle handle = safeUCGetZBhndl_byMIME(mime);
    UCSetZBhndl_for_unspec(handle);
    const char *name = handle >= 0 ? UCMIMEName(handle) : nullptr;
    setting::assume_charset = name ? name : std::string(mime);
    ZB_TRACE("assume_charset_fun %s ->%d ->%s\n", mime, handle, setting::assume_charset);
}

void ZBAssumeLocalCharset(std::string_view mime)
{
    UCHandle handle = safeUCGetZBhndl_byMIME(mime);
    const char *name = handle >= 0 ? UCMIMEName(handle) : nullptr;
    setting::assume_local_charset = name ? name : std::string(mime);
}

void ZBUseLocaleCharset()
{
    std::optional<ZBLocaleChoice> choice = ZBFindLocaleCharset();
    if (!choice)
        return;
    setting::character_set = choice->handle;
    UCSetZBhndl_for_unspec(choice->handle);
    setting::assume_charset = choice->codeset;
    ZB_TRACE("...using LocaleCharset '%s'\n", choice->codeset);
}

bool ZBSetDisplayCharsetByName(std::string_view name)
{
    UCHandle handle = UCGetZBhndl_byAnyName(name);
    if (handle < 0)
        return false;
    setting::character_set = handle;
    return true;
}

std::vector<std::string> ZBCharsetMimeNames()
{
    std::vector<std::string> names;
    for (UCHandle handle = 0; handle < UCCharsetCount(); ++handle)
        if (const char *name = UCMIMEName(handle))
            names.emplace_back(name);
    return names;
}

std::vector<std::string> ZBDisplayCharsetNames()
{
    std::vector<std::string> names;
    for (UCHandle handle = 0; handle < UCCharsetCount(); ++handle)
        if (const char *name = UCDisplayName(handle))
            names.emplace_back(name);
    return names;
}

std::string ZBDisplayCharsetName()
{
    const char *name = setting::character_set >= 0 && setting::character_set < UCCharsetCount()
                           ? UCDisplayName(setting::character_set)
                           : nullptr;
    return name ? name : "";
}
