/// Local files: loads "file" addresses (and hands "ftp" and other hosts to the FTP loader), lists directories as
/// HTML, picks the best variant of a ".multi" document, maps addresses to local names, and keeps the registry of file
/// suffixes that gives types, encodings and descriptions, the compression types, and the paths of external programs.
#pragma once

#include "base/HeapString.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/HTFormat.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>

struct HTParentAnchor;
class HTStructured;

/// The load function of the "file" and "ftp" protocols.
HTLoadStatus HTLoadFile(std::string_view address, HTParentAnchor *info, HTFormat format_out, HTStreamPtr sink,
                        LoadRequest &request, LoadOutcome &outcome);
/// The save stream of the "file" protocol: a file writer on the document's local file, or null.
HTStreamPtr HTFile_saveStream(HTParentAnchor *info, LoadOutcome &outcome);
/// Writes the head of a listing page; true when the listing of a local directory may show "..".
bool HTFile_writeDirHeading(HTStructured &target, HTParentAnchor *info, HTFormat format_out, bool tildeFlag);
/// Starts the A element of one listed name, relative to `base`.
void HTFile_startDirAnchor(HTStructured &target, std::string_view base, std::string_view name);

/// Whether the host part of an address stands for this machine: none, "localhost" or its own name.
bool HTFile_isLocalHost(std::string_view host);
/// The local file name for an address.
[[nodiscard]] std::string HTnameOfFile_WWW(std::string_view address, bool wwwPrefix, bool decodeAll);
/// A URL path with its escapes decoded: all of them, or only escaped '/'.
[[nodiscard]] std::string HTFile_URLPathToLocal(std::string_view path, bool decodeAll);
/// `stat`; a path ending in '/' is tried with "." added.
int HTFile_stat(std::string_view path, struct stat &buffer);
/// The current user may write the file.
bool HTFile_isEditable(std::string_view path);
/// "file://" and the local host name before the path ("/Net/host/..." gives "file://host/...").
[[nodiscard]] std::string HTFile_localToURL(std::string_view path);
[[nodiscard]] std::string HTFile_cacheFileName(std::string_view address);

/// The format without its parameters where the charset can be shown, after the charset has been recorded in the
/// information record and its charset stages.
HTFormat HTCharsetFormat(HTFormat format, HTParentAnchor *info, int defaultHandle);

/// The information record of the local file `path`, with its content type, encoding, description and charset.
struct HTFileInfo {
    HTParentAnchor *info = nullptr;
    HTFormat format = nullptr;
    const HTAtom *encoding = nullptr;
    std::string description;
    std::string charset;
    int handle = -1;
};
HTFileInfo GetFileInfo(std::string_view path);

/// From the record's content type when it has one, else from its content encoding.
CompressType HTCompressTypeOfAnchor(const HTParentAnchor *info);

/// The configured external programs, by slot.
enum ProgramPath {
    ppBZIP2 = 1,
    ppCHMOD = 2,
    ppCOMPRESS = 3,
    ppCOPY = 4,
    ppGZIP = 6,
    ppINFLATE = 7,
    ppINSTALL = 8,
    ppMKDIR = 9,
    ppMV = 10,
    ppRLOGIN = 11,
    ppRM = 12,
    ppRMDIR = 13,
    ppTAR = 15,
    ppTELNET = 16,
    ppTN3270 = 17,
    ppTOUCH = 18,
    ppUNCOMPRESS = 19,
    ppUNZIP = 20,
    ppUUDECODE = 21,
    ppZCAT = 22,
    ppZIP = 23,
};
/// The slot of a configuration key such as "gzip_path"; 0 for none.
int HTProgramPathSlot(std::string_view key);
/// Null outside the slots or when unset.
const char *HTGetProgramPath(int slot);
/// An empty path unsets the slot.
void HTSetProgramPath(int slot, std::string_view path);
/// Every slot back to its built-in default.
void HTInitProgramPaths();
