/// Single keys read from the terminal.
#pragma once

/// The next key, letters in upper case.
int ZBReadUpperKey();
/// The key stands for the INTERRUPT command: bound to it, or carrying the command itself.
bool ZBKeyIsInterrupt(int key);
/// Stops the screen for an external program, and starts it again.
void ZBStopCurses();
void ZBStartCurses();
/// Gives curses the built-in key sequences and reads the key-map file; -1 when the screen cannot be used.
int ZBDefineBuiltinKeys();
