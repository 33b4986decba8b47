/// Tidying addresses as they are typed or found: those of the local-program schemes "zorbelexec:" and "zorbelprog:"
/// keep their blanks, every other address loses them.
#pragma once

#include <string>

/// Removes leading control bytes and blanks. When the address then belongs to a local-program scheme, decodes only
/// the escapes of blank, CR, LF and tab, collapses its white space and is true.
bool ZBTrimExecURL(std::string &address);
/// Escapes every byte outside 33 to 126, unless the address belongs to a local-program scheme.
void ZBEscapeURLInPlace(std::string &address);
/// A local-program address is tidied as by `ZBTrimExecURL`; any other loses all its white space.
void ZBCleanURLBlanks(std::string &address);
