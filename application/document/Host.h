/// What the text model asks of the program around it when memory runs short.
#pragma once

#include <string_view>

/// A count above 0 asks the running transfer to stop at its next interrupt check; 0 withdraws the request.
void ZBSimulatedSuspend(int count);

#include <cstdio>

/// Writes the numbered list of the current document's links after a dump; with `titles`, titles where they are known.
void ZBWriteReferences(std::FILE *file, bool titles);

#include <string>

/// Key codes of the arrows that recall earlier entries at a prompt.
constexpr int ZBK_UPARROW = 256;
constexpr int ZBK_DOWNARROW = 257;
/// The next status message is shown even where status messages are suppressed.
extern bool ZBForceStatus;
