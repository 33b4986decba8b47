// For the programs that link the TLS libraries at build time, as the unit tests with their loopback TLS server do.
#include "library/net/TLSLibrary.h"

const char *HTTLSLibraryError() { return nullptr; }
