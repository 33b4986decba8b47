/// Local directories as HTML listings, in the configured column format and order.
#pragma once

#include "library/streams/HTFormat.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <sys/types.h>

struct HTParentAnchor;

/// One listed name.
struct HTDirEntry {
    mode_t mode = 0;
    nlink_t links = 0;
    uid_t owner = 0;
    gid_t group = 0;
    int64_t size = 0;
    time_t modified = 0;
    /// Sorts the groups: 'A' for "..", 'D' directories, 'F' and 'C' files, ' ' mixed.
    char kind = ' ';
    std::string name;
    /// The target of a symbolic link.
    std::string linkTarget;
};

/// The order of a listing: class, then the configured key, then the name.
bool HTFile_compareEntries(const HTDirEntry &a, const HTDirEntry &b);
/// The line of one entry in the list format: literal text and the markup of its link, for the stream.
void HTFile_writeEntry(class HTStructured &target, std::string_view format, std::string_view base,
                       const HTDirEntry &entry, time_t now);
/// Lists the directory `localName` of `address`.
HTLoadStatus HTFile_listDirectory(std::string_view address, const std::string &localName, HTParentAnchor *info,
                                  LoadOutcome &outcome, HTFormat format_out, HTStreamPtr sink);
