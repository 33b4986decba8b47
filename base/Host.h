/// What `base` asks of the program around it.
#pragma once

/// Runs the exit list, removes the temporary files and ends the process. Every way out of the program leads here.
[[noreturn]] void ZBExitProgram(int status);

struct ZBCharMode;
/// How the display charset makes characters of bytes.
ZBCharMode ZBDisplayCharMode();
/// The Unicode value of a byte in the display charset; negative when it stands for none.
long ZBDisplayByteToUnicode(unsigned char byte);
