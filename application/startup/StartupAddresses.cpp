// The address helpers that start-up and the command line call, on top of those of the system utilities.
#include "application/startup/Seams.h"

#include "application/system/AddressExpansion.h"
#include "application/system/CommandAddresses.h"

std::string ZBEscapeURL(std::string_view address)
{
    std::string escaped(address);
    ZBEscapeURLInPlace(escaped);
    return escaped;
}

std::string ZBTypedTextToURL(std::string_view text, std::string_view label)
{
    std::string address(text);
    ZBTypedTextToURL(address, label, false);
    return address;
}
