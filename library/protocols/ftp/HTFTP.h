/// The FTP client.
#pragma once

#include "library/streams/HTFormat.h"

#include <string_view>

struct HTParentAnchor;

/// Loads an FTP address (or a file on another host), in passive mode or not.
HTLoadStatus HTFTPLoad(std::string_view address, HTParentAnchor *info, HTFormat format_out, HTStreamPtr sink,
                       bool passive);
