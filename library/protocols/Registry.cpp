// The schemes that the library loads itself.
#include "library/access/HTAccess.h"
#include "library/protocols/file/HTFile.h"

void HTAccess_registerProtocols()
{
    static constexpr HTProtocol file{"file", HTLoadFile, HTFile_saveStream};
    static constexpr HTProtocol ftp{"ftp", HTLoadFile};
    HTAccess_addProtocol(&file);
    HTAccess_addProtocol(&ftp);
}
