// Addresses come from pages and servers: parsing, resolving and splitting any of them must neither crash nor let a
// raw control character or an unchecked port through.
#include "application/startup/ProgramHost.h"
#include "library/address/Authority.h"
#include "library/address/HTParse.h"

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
    size_t cut = input.find('\n');
    std::string_view given = input.substr(0, cut);
    std::string_view base = cut == std::string_view::npos ? "http://host/dir/file?q#f" : input.substr(cut + 1);

    std::string absolute = HTParse(given, base, PARSE_ALL);
    (void)HTParse(given, base, PARSE_HOST);
    (void)HTParse(given, "", PARSE_STRICTPATH | PARSE_PUNCTUATION);
    (void)HTRelative(given, base);
    (void)HTFindFragment(given);
    std::string path(given);
    HTSimplifyPath(path);
    if (HTUnEscape(HTEscape(given, URL_SAFE_WORD)) != given)
        std::abort();

    if (std::optional<Authority> authority = authorityOf(absolute)) {
        for (char c : authority->host)
            if (static_cast<unsigned char>(c) <= ' ' || c == 127)
                std::abort();
        if (authority->port && (*authority->port < 0 || *authority->port > 65535))
            std::abort();
    }
    return 0;
}
