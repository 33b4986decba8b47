/// What the library asks of the program around it.
#pragma once

#include "base/HeapString.h"

#include <string_view>

struct HTParentAnchor;

/// 1 when the document is a local file of this host, with its address in `address`; else 0.
int ZBLocalFileAddress(HTParentAnchor *anchor, HeapString &address);
/// Appends to `out` the text that stands for a server-side-include comment (the text between "<" and ">").
int ZBHandleCSIComment(std::string_view address, std::string_view comment, HeapString &out);
/// Takes the message id or subject that a mail-archive comment carries; 1 when it stored one.
int ZBHandleArchiveComment(HTParentAnchor *anchor, std::string_view comment);
