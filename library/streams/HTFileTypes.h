/// The registry of file suffixes that gives a file name its content type, encoding and description, and the
/// compression types by suffix, encoding and content type.
#pragma once

#include "base/File.h"
#include "library/streams/HTFormat.h"

#include <span>
#include <string>
#include <string_view>

/// Registers or updates the record of a suffix ("*": names without a dot, "*.*": names with one). A null type keeps
/// the record's type.
void HTSetSuffix(std::string_view suffix, const char *type, const char *encoding, const char *description,
                 double quality);
/// A row of a table of suffixes, registered as by HTSetSuffix. The texts are held in the row rather than pointed at,
/// so that the loader has no addresses to fix up in a table at start. An empty type or description stands for none.
struct HTSuffixRow {
    char suffix[12];
    char type[28];
    char encoding[12] = "binary";
    char description[16] = "";
    double quality = 1.0;
};
/// Adds a table that lasts as long as the program, as if each row were registered in turn with HTSetSuffix. A suffix's
/// rows become records when a name asks for it.
void HTAddSuffixTable(std::span<const HTSuffixRow> rows);
/// Adds the suffixes of a type map's text, as if each row were registered in turn with HTSetSuffix (a text type with
/// "8bit", any other with "binary"; no description, quality 1). A suffix becomes a record when a name asks for it.
void HTAddTypeMap(FileBytes text);
/// While on, every name is HTML in "8bit": the load dispatcher turns it on for the load of a request that asks for it.
void HTFile_setForceHtml(bool on);
/// The content type of a file name; the encoding and description of its suffix when asked for.
HTFormat HTFile_formatOfName(std::string_view name, const HTAtom **encoding = nullptr,
                             std::string *description = nullptr);
/// The first registered suffix for a type and encoding class, or "".
[[nodiscard]] std::string HTFile_suffixOf(HTFormat type, const HTAtom *encoding);
/// The quality of the name's suffix; 0.3 when none is registered.
double HTFile_valueOf(std::string_view name);
/// Compression types.
enum CompressType { cftNone = 0, cftCompress = 1, cftGzip = 2, cftBzip2 = 3, cftDeflate = 4 };
/// The compression type of a file name, and the length of the name without the compression suffix.
CompressType HTCompressFileType(std::string_view name, std::string_view separators, size_t &rootLength);
const char *HTCompressTypeSuffix(CompressType type);
/// "compress", "gzip", "bzip2", "deflate", or null.
const char *HTCompressTypeEncoding(CompressType type);
CompressType HTEncodingToCompressType(std::string_view encoding);
CompressType HTContentTypeToCompressType(std::string_view type);
