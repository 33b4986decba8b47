/// Character-level translation through the registry's tables: a Unicode value into a byte or a string of a charset,
/// a byte of a charset into Unicode, a byte of one charset into another. Every table is fixed at build time, so nothing
/// here allocates and no lookup depends on which charset was asked for before.
#pragma once

#include "charsets/UCDefs.h"

#include <cstddef>

/// The byte (0-255, possibly above 127) that shows `u` in charset `handle`, or a `UCStatus`.
int UCTransUniChar(long u, UCHandle handle);

/// Writes the string that shows `u` in `handle` into `buffer` of `size` bytes, NUL-terminated and cut to fit; returns
/// its length or a `UCStatus`. With `single_byte_first` a byte of the charset is preferred to a replacement string.
int UCUnicodeToString(char *buffer, size_t size, long u, UCHandle handle, bool single_byte_first);

/// The Unicode value of `byte` in `handle` (U+FFFD for a byte that stands for nothing). For UTF-8 the bytes of a
/// sequence are collected: `UC_INCOMPLETE_UTF8` until it is whole. A negative handle resets the collector and gives
/// `UC_NO_TABLE`.
long UCByteToUnicode(unsigned char byte, UCHandle handle);

/// The byte of charset `to` that shows `byte` of charset `from` (target first), or a `UCStatus`.
int UCTranslateByte(unsigned char byte, UCHandle to, UCHandle from);

/// The same through Unicode, source first: the byte's Unicode value, then the byte of `to` that shows it (with the
/// default table's help where `to` allows it), else U+FFFD's byte.
int UCTranslateByteViaUnicode(unsigned char byte, UCHandle from, UCHandle to);

/// Writes the string that shows `byte` of `from` in `to`; returns its length or a `UCStatus`. With `sameMeansRaw` the
/// same charset on both sides gives the byte itself, and a byte of `to` is preferred to a string. A result from 1 to
/// 31 is a C0 byte of `to`, returned with the buffer untouched.
int UCByteToString(char *buffer, size_t size, unsigned char byte, UCHandle from, UCHandle to, bool sameMeansRaw);

/// The lookup that all of the above share, in the table of charset `handle` (its default fall-back not included):
/// the byte for `u`, `UC_CONTROL` below 32 or above U+FFFD, `UC_IGNORABLE` for zero-width characters, U+F000-U+F1FF
/// as `u & 0x1FF`, else `UC_NOT_FOUND`. Values above U+FFFF count as U+FFFD.
int UCMapLookup(long u, UCHandle handle);
/// The same in the default (US-ASCII) table.
int UCDefaultMapLookup(long u);
