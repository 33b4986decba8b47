// Set-Cookie values and authorisation challenges come from servers: parsing any of them must neither crash nor keep
// a cookie for a host the response did not come from, and the Cookie header built afterwards must hold no line end.
#include "application/features/cookies/Cookies.h"
#include "application/startup/ProgramHost.h"
#include "library/Settings.h"
#include "library/access/HTAABrow.h"
#include "library/access/HTAAUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZBInstallProgramHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    // Questions about cookies get the batch run's answer: nobody is at the keyboard.
    setting::ZBDumpMode = true;
    ZBCookies() = ZBCookieJar();
    ZBSetCookie(input, "", "http://www.example.com/dir/page?q");
    ZBSetCookie("", input, "https://www.example.com:8443/");
    for (const auto &domain : ZBCookies().domains) {
        for (const ZBCookiePtr &cookie : domain->cookie_list) {
            if (!domain_matches("www.example.com", cookie->ddomain))
                std::abort();
        }
    }
    if (std::optional<std::string> header = ZBCookieRequestHeader("www.example.com", "/dir/x", 80, true)) {
        if (header->find('\n') != std::string::npos)
            std::abort();
    }

    (void)HTAAParseChallengeParams(input);
    HTAA_setupReader(input);
    while (HTAA_getUnfoldedLine()) {
    }
    return 0;
}
