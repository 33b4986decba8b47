/// The clean-up functions that run when the program ends.
#pragma once

/// Registers a clean-up function, once however often it is given. False when the list is full.
bool ZBatexit(void (*function)());

/// Runs the registered functions, newest first. One that itself ends the program does not run again.
void runExitList();
