// Whatever a page or a user gives as an address: classifying it, checking its port and completing it as a host name
// must neither crash nor read outside the text.
#include "application/startup/ProgramHost.h"
#include "application/system/AddressExpansion.h"
#include "application/system/URLType.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZBInstallProgramHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string address(reinterpret_cast<const char *>(data), size);
    std::string classified = address;
    ZBURLType(classified);
    if (classified.size() != address.size())
        __builtin_trap(); // respelling never changes the length
    (void)ZBPortRefusal(address);
    (void)ZBUsesHTTPHeaders(address);
    (void)ZBIsLocalHost(address);
    (void)ZBExpandHostName(
        address, [](std::string_view, bool) { return HostLookup::NotFound; }, true);
    return 0;
}
