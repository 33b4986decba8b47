/// What happens when memory runs out. Ordinary code never checks for it.
#pragma once

/// Memory has run out and the exit path has not yet said so once more, after it has left the screen.
bool ZBMemoryExhausted();
/// The exit path has said so.
void ZBMemoryExhaustionReported();

/// Reports the failed allocation and ends the program.
[[noreturn]] void ZBOutOfMemory(const char *module, const char *operation);

/// Sends every failure of `new` to `ZBOutOfMemory`, and puts some memory aside for the exit path.
void installOutOfMemoryHandler();
