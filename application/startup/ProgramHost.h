/// The program's side of the library's interfaces: the status line's messages and questions, the cookie jar, the
/// keyboard's interrupt check and the text model as the presenters' sink.
#pragma once

/// Installs the program's interfaces; start-up does it first of all, as does every test that runs the program's own.
void ZBInstallProgramHost();
