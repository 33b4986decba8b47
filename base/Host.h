/// What `base` asks of the program around it.
#pragma once

/// Runs the exit list, removes the temporary files and ends the process. Every way out of the program leads here.
[[noreturn]] void ZBExitProgram(int status);

struct ZBCharMode;
/// How the display charset makes characters of bytes.
ZBCharMode ZBDisplayCharMode();
/// The Unicode value of a byte in the display charset; negative when it stands for none.
long ZBDisplayByteToUnicode(unsigned char byte);
/// The simple case folding of a Unicode value (one character for one): what case-insensitive search compares on a
/// UTF-8 display. Values that are no character stay as they are.
char32_t ZBFoldCase(char32_t u);
