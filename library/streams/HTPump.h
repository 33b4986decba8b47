/// The pumps: they move document bytes from a connection, an open file or memory into a chain of streams, drive the
/// transfer meter, poll for an interrupt after every block, redraw a partly loaded page, and make a load status of
/// the end of the transfer. Also the byte-at-a-time input of the line-oriented protocol readers.
#pragma once

#include "base/HTChunk.h"
#include "library/streams/HTFormat.h"

#include <cstdint>
#include <cstdio>
#include <span>

struct HTParentAnchor;

/// Where a pump reads from: a connection of the network layer (plain or TLS), or a stand-in.
class HTByteSource {
public:
    virtual ~HTByteSource() = default;
    /// Up to `buffer.size()` bytes: the count, 0 at the end of the data, `load::Interrupted` when the user interrupted
    /// or the wait timed out, another negative value on an error (`errno` says which).
    virtual long read(std::span<char> buffer) = 0;
    virtual void close() = 0;
    /// Whether the latest `load::Interrupted` came from the time limit rather than from the user.
    virtual bool timedOut() const { return false; }
};

/// Files and the byte-at-a-time input are read in blocks of this size; each block goes on with one put_block.
inline constexpr size_t HTFormat_blockSize = 4096;
/// `HTCopy` reads a connection in blocks of up to this size. A read gives what has arrived and waits for no more, so a
/// slow server is shown as promptly as with small blocks, while a fast one costs a sixteenth of the system calls.
inline constexpr size_t HTFormat_connectionBlockSize = 16 * HTFormat_blockSize;

/// Pumps the source into the sink until the end of the data, the announced length or the last chunk. On
/// `load::Failed` and `load::Interrupted` the sink has been aborted (and is null); otherwise the caller ends it.
/// A body cut short of what was announced gives `load::Partial`. `first` holds bytes read before the pump (what came
/// with a status line): they are handled as the first block.
HTLoadStatus HTCopy(HTParentAnchor *anchor, LoadOutcome &outcome, HTByteSource &source, HTStreamPtr &sink,
                    std::string_view first = {});
/// 200 for the whole file, 206 for a read error after some data, -1 for an error or interrupt before any data,
/// -29998 for an interrupt after some.
HTLoadStatus HTFormat_copyFile(std::FILE *file, HTStream &sink);
/// 0 when the chunks were copied, -1 or -29998 on an interrupt before or after some data.
HTLoadStatus HTFormat_copyMem(const HTChunk &data, HTStream &sink);
/// Passes every byte but CR to the sink's put_character until the end of the data; -1.
HTLoadStatus HTFormat_copyNoCR(HTByteSource &source, HTStream &sink);

/// Ends a chain that a pump filled and that was not aborted. A document cut short (`load::Partial`) is marked
/// incomplete first: a writer at the end of the chain may finish a batch run when it ends, and says so then.
void HTEndTransfer(HTStreamPtr &stack, LoadOutcome &outcome, HTLoadStatus status);

/// A stack for the pair, pumped from a connection. The sink is ended here, or left to the caller when no stack
/// could be built.
HTLoadStatus HTParseSocket(HTFormat rep_in, HTFormat rep_out, HTParentAnchor *anchor, LoadOutcome &outcome,
                           HTByteSource &source, HTStreamPtr &sink);
/// The same from an open file; a null file gives 200 at once.
HTLoadStatus HTParseFile(HTFormat rep_in, HTFormat rep_out, HTParentAnchor *anchor, LoadOutcome &outcome,
                         std::FILE *file, HTStreamPtr &sink);
/// The same from memory; 200 whatever the copy gave.
HTLoadStatus HTParseMem(HTFormat rep_in, HTFormat rep_out, HTParentAnchor *anchor, LoadOutcome &outcome,
                        const HTChunk &data, HTStreamPtr &sink);

/// Selects the source for `HTGetCharacter` and empties the input buffer.
void HTFormat_initInput(HTByteSource &source);
/// The next byte of the selected source as 0 to 255, CRs skipped; -1 at the end, on an error or an interrupt.
int HTGetCharacter();
/// Whether the last -1 of `HTGetCharacter` came from an interrupt; a reader that has handled it may clear it.
bool HTGetCharacter_interrupted();
void HTGetCharacter_clearInterrupt();

/// The text model starts partial display when a new document starts while it is on; every pump ends it.
void HTFormat_startPartial();
bool HTFormat_partialActive();
/// Rows of the partly shown page that were laid out again: a partial redraw shows them again.
void HTFormat_partialLinesChanged(int changed);
/// Redraws the partly loaded page when new rows of the screen can be filled.
void HTFormat_partialDisplay();
/// `HTFormat_partialDisplay` while partial display is active.
void HTFormat_maybeDisplay();
void HTFormat_endPartial();
