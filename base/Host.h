/// What `base` asks of the program around it.
#pragma once

/// Runs the exit list, removes the temporary files and ends the process. Every way out of the program leads here.
[[noreturn]] void ZBExitProgram(int status);
