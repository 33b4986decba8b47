/*
 * ZBTrimExecURL tidies local-program addresses and tells whether it did; the other two functions
 * then treat only what it turned down, already without leading blanks.
 */
#include "application/system/CommandAddresses.h"

#include "base/HTString.h"
#include "base/ZBStrings.h"
#include "charsets/ZBCharUtils.h"
#include "library/address/HTParse.h"

bool ZBTrimExecURL(std::string &address)
{
    ZBTrimHead(address);
    if (!startsWithNoCase(address, "zorbelexec:") && !startsWithNoCase(address, "zorbelprog:"))
        return false;
    // Decoding comes first so that decoded blanks collapse too.
    address = ZBCollapseBlanks(HTUnEscapeSome(address, " \r\n\t"), true);
    return true;
}

void ZBEscapeURLInPlace(std::string &address)
{
    if (!ZBTrimExecURL(address))
        address = HTEscapeUnsafe(address);
}

void ZBCleanURLBlanks(std::string &address)
{
    if (!ZBTrimExecURL(address))
        address = ZBRemoveBlanks(address);
}
