/// What the HTTP client asks of the program around it besides what `Host.h` holds: the current document as the
/// referring page, the question about redirected POST content, the screen's width and the credentials of the command
/// line.
/// Declarations only; the application defines them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// How a redirection of POST content is followed: not at all, with the content, or with GET and without it.
enum class ZBPostRedirect { Cancel, Proceed, UseGet };
/// Asks how the POST content goes on to the redirection's target.
ZBPostRedirect ZBConfirmPostRedirect(std::string_view target, int status);
/// The address of the document on the screen; empty when there is none.
std::string HTdocument_address();
/// The width of the screen in columns.
int ZBScreenColumns();
/// Whether -auth (or, with `proxy`, -pauth) gave credentials.
bool ZBAuthOptionGiven(bool proxy);
