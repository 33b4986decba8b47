/// The file writer: the stream at the end of every chain that does not render. It writes a document into a file (a
/// temporary file for saving, downloading or viewing, or standard output in the batch modes) and, at the end, runs
/// the viewer or the decompression that the document needs.
#pragma once

#include "base/HeapString.h"
#include "library/streams/HTFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>

struct HTParentAnchor;

/// The converter of "www/source" to every output: saves to a temporary file, after asking when it cannot be shown.
HTStreamPtr HTSaveToFile(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr &sink);
/// The converter of "www/source" to "www/dump": writes to standard output.
HTStreamPtr HTDumpToStdout(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome,
                           HTStreamPtr &sink);
/// The converter of "www/compressed": saves and unpacks for a viewer or for internal display.
HTStreamPtr HTCompressed(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr &sink);
// HTFWriter_new and HTSaveAndExecute are declared in library/host/Host.h.

/// The most that a compressed body may unpack to. No real page comes near it; a small body that unpacks without end
/// stops there.
constexpr int64_t ZBUnpackedLimit = int64_t{1} << 30;

enum class ZBUnpacked {
    /// The whole document is in the file.
    Whole,
    /// The document went on past the limit: the file holds its first `limit` bytes.
    CutShort,
    /// The program failed or the file could not be written: there is no file.
    Failed,
};
/// Runs the unpacking command, which writes the document to its standard output, and writes what it gives into a
/// new private file at `target`, up to `limit` bytes.
ZBUnpacked ZBUnpackToFile(const std::string &command, const std::string &target, int64_t limit = ZBUnpackedLimit);
