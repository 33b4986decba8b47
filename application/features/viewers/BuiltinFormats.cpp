// The built-in presentations and file suffixes, and the files that add to them at start-up.
#include "application/features/viewers/HTInit.h"

#include "application/features/viewers/HTFWriter.h"
#include "application/features/viewers/Settings.h"
#include "application/html/HTML.h"
#include "application/system/Paths.h"
#include "application/system/SafeFiles.h"
#include "base/File.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "library/host/Host.h"
#include "library/markup/HTPlain.h"
#include "library/protocols/file/HTFile.h"
#include "library/protocols/wais/HTWSRC.h"
#include "library/streams/HTFileTypes.h"
#include "library/streams/HTFormat.h"
#include "library/streams/HTMIME.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

struct ConversionRow {
    const char *rep_in;
    const char *rep_out;
    HTConverter converter;
    double quality;
    double secs = 0.0;
    int media = MEDIA_INTERNAL;
};

constexpr ConversionRow conversions[] = {
    {"message/x-http-redirection", "*", HTMIMERedirectConvert, 2.0},
    {"message/x-http-redirection", "www/present", HTMIMERedirectConvert, 2.0},
    {"message/x-http-redirection", "www/debug", HTMIMERedirectConvert, 1.0},
    {"www/mime", "www/present", HTMIMEConvert, 1.0},
    {"www/mime", "www/download", HTMIMEConvert, 1.0},
    {"www/mime", "www/source", HTMIMEConvert, 1.0},
    {"www/mime", "www/dump", HTMIMEConvert, 1.0},
    {"www/compressed", "www/download", HTCompressed, 1.0},
    {"www/compressed", "www/present", HTCompressed, 1.0},
    {"www/compressed", "www/source", HTCompressed, 1.0},
    {"www/compressed", "www/dump", HTCompressed, 1.0},
    {"application/html", "text/x-c", HTMLToC, 0.5},
    {"application/html", "text/plain", HTMLToPlain, 0.5},
    {"application/html", "www/present", HTMLPresent, 2.0},
    {"application/html", "www/source", HTPlain_new, 1.0},
    {"application/xml", "www/present", HTMLPresent, 2.0},
    {"application/x-wais-source", "www/source", HTPlain_new, 1.0},
    {"application/x-wais-source", "www/present", HTWSRCConvert, 2.0},
    {"application/x-wais-source", "www/download", HTWSRCConvert, 1.0},
    {"application/x-wais-source", "www/dump", HTWSRCConvert, 1.0},
    {"www/source", "www/present", HTSaveToFile, 1.0, 3.0, MEDIA_BUILTIN_VIEWER},
    {"www/source", "www/source", HTSaveToFile, 1.0, 3.0, MEDIA_BUILTIN_VIEWER},
    {"www/source", "www/download", HTSaveToFile, 1.0, 3.0, MEDIA_BUILTIN_VIEWER},
    {"www/source", "*", HTSaveToFile, 1.0, 3.0, MEDIA_BUILTIN_VIEWER},
    {"www/source", "www/dump", HTDumpToStdout, 1.0, 3.0, MEDIA_BUILTIN_VIEWER},
    {"text/css", "text/plain", HTMLToPlain, 0.5},
    {"text/html", "text/plain", HTMLToPlain, 0.5},
    {"text/html", "text/x-c", HTMLToC, 0.5},
    {"text/html", "www/source", HTPlain_new, 1.0},
    {"text/plain", "www/source", HTPlain_new, 1.0},
    {"text/sgml", "www/source", HTPlain_new, 1.0},
    {"text/x-sgml", "www/source", HTPlain_new, 1.0},
    {"application/xhtml+xml", "www/present", HTMLPresent, 1.0},
    {"text/css", "www/present", HTPlain_new, 1.0},
    {"text/html", "www/present", HTMLPresent, 1.0},
    {"text/plain", "www/present", HTPlain_new, 1.0},
    {"text/sgml", "www/present", HTMLPresent, 1.0},
    {"text/x-sgml", "www/present", HTMLPresent, 2.0},
    {"text/xml", "www/present", HTMLPresent, 2.0},
};

void registerViewers()
{
    if (!ZBGetDisplayEnv())
        return;
    auto viewer = [](const char *type, std::string_view command, double quality) {
        HTSetPresentation(type, command, std::nullopt,
                          {.quality = quality, .secs = 3.0, .media = MEDIA_BUILTIN_VIEWER});
    };
    viewer("application/postscript", "ghostview %s&", 1.0);
    if (!setting::xloadimage_command.empty()) {
        for (const char *type :
             {"image/gif", "image/x-xbm", "image/x-xbitmap", "image/png", "image/x-rgb", "image/tiff", "image/jpeg"})
            viewer(type, setting::xloadimage_command, 1.0);
        for (const char *type : {"image/x-png", "image/x-tiff"})
            viewer(type, setting::xloadimage_command, 2.0);
    }
    viewer("video/mpeg", "mpeg_play %s &", 1.0);
}

/// The personal files are read only when they are regular files of the user's own that can be read.
std::optional<std::string> personalFile(std::string_view configured)
{
    std::string path = ZBHomeRelativePath(configured);
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || !IsOurFile(path) || !ZBFileReadable(path))
        return std::nullopt;
    return path;
}

} // namespace

void HTFormatInit()
{
    registerViewers();
    for (const ConversionRow &row : conversions)
        HTSetConversion(row.rep_in, row.rep_out, row.converter,
                        {.quality = row.quality, .secs = row.secs, .media = row.media});
    if (setting::global_mailcap.starts_with('/'))
        ProcessMailcapFile(setting::global_mailcap, MEDIA_SYSTEM_MAILCAP);
    if (auto personal = personalFile(setting::personal_mailcap))
        ProcessMailcapFile(*personal, MEDIA_PERSONAL_MAILCAP);
    HTFormat_moveToFront(HTAtom_for("text/plain"), WWW_PRESENT());
    HTFormat_moveToFront(HTAtom_for("text/html"), WWW_PRESENT());
    HTFilterPresentations();
}

void HTPreparsedFormatInit()
{
    if (!setting::preparsed)
        return;
    HTSetConversion("text/html", "www/source", HTMLParsedPresent, {.quality = 1.0});
    HTSetConversion("text/html", "www/dump", HTMLParsedPresent, {.quality = 1.0});
}

// MIME-type files.

void HTLoadExtensionsConfigFile(std::string_view path)
{
    ZB_TRACE("HTLoadExtensionsConfigFile: Loading file '%s'.\n", path);
    std::optional<FileBytes> contents = readFileBytes(path);
    if (!contents) {
        ZB_TRACE("HTLoadExtensionsConfigFile: Could not open '%s'.\n", path);
        return;
    }
    HTAddTypeMap(std::move(*contents));
}

// Built-in suffixes.

namespace {

constexpr HTSuffixRow suffixes[] = {
    {"*", "text/plain", "8bit"},
    {"*.*", "text/plain", "8bit"},
    {".saveme", "application/x-Binary"},
    {".dump", "application/x-Binary"},
    {".bin", "application/x-Binary"},
    {".arc", "application/x-Compressed"},
    {".alpha-exe", "application/x-Executable"},
    {".alpha_exe", "application/x-Executable"},
    {".AXP-exe", "application/x-Executable"},
    {".AXP_exe", "application/x-Executable"},
    {".VAX-exe", "application/x-Executable"},
    {".VAX_exe", "application/x-Executable"},
    {".exe", "application/octet-stream", "binary", "Executable"},
    {".Z", "application/x-compress", "binary", "UNIX Compressed"},
    {".Z", "", "compress", "UNIX Compressed"},
    {".exe.Z", "application/octet-stream", "compress", "Executable"},
    {".tar_Z", "application/x-tar", "compress", "UNIX Compr. Tar"},
    {".tar.Z", "application/x-tar", "compress", "UNIX Compr. Tar"},
    {"-gz", "application/x-gzip", "binary", "GNU Compressed"},
    {"_gz", "application/x-gzip", "binary", "GNU Compressed"},
    {".gz", "application/x-gzip", "binary", "GNU Compressed"},
    {"-gz", "", "gzip", "GNU Compressed"},
    {"_gz", "", "gzip", "GNU Compressed"},
    {".gz", "", "gzip", "GNU Compressed"},
    {".tar.gz", "application/x-tar", "gzip", "GNU Compr. Tar"},
    {".tgz", "application/x-tar", "gzip", "GNU Compr. Tar"},
    {".wsrc", "application/x-wais-source", "8bit", "WAIS-source"},
    {".zip", "application/zip", "binary", "Zip File"},
    {".zz", "application/x-deflate"},
    {".zz", "application/deflate"},
    {".bz2", "application/x-bzip2"},
    {".bz2", "application/bzip2"},
    {".uu", "application/x-uuencoded", "7bit", "UUencoded"},
    {".hqx", "application/mac-binhex40", "8bit", "Mac BinHex"},
    {".o", "application/octet-stream", "binary", "Prog. Object", 0.5},
    {".a", "application/octet-stream", "binary", "Prog. Library", 0.5},
    {".so", "application/octet-stream", "binary", "Shared Lib", 0.5},
    {".oda", "application/oda", "binary", "ODA"},
    {".pdf", "application/pdf", "binary", "PDF"},
    {".eps", "application/postscript", "8bit", "Postscript"},
    {".ai", "application/postscript", "8bit", "Postscript"},
    {".ps", "application/postscript", "8bit", "Postscript"},
    {".rtf", "application/rtf", "8bit", "RTF"},
    {".dvi", "application/x-dvi", "8bit", "DVI"},
    {".hdf", "application/x-hdf", "8bit", "HDF"},
    {".cdf", "application/x-netcdf", "8bit"},
    {".nc", "application/x-netcdf", "8bit"},
    {".latex", "application/x-latex", "8bit", "LaTeX"},
    {".tex", "text/x-tex", "8bit", "TeX"},
    {".texinfo", "application/x-texinfo", "8bit", "Texinfo"},
    {".texi", "application/x-texinfo", "8bit", "Texinfo"},
    {".t", "application/x-troff", "8bit", "Troff"},
    {".tr", "application/x-troff", "8bit", "Troff"},
    {".roff", "application/x-troff", "8bit", "Troff"},
    {".man", "application/x-troff-man", "8bit", "Man Page"},
    {".me", "application/x-troff-me", "8bit", "Troff me"},
    {".ms", "application/x-troff-ms", "8bit", "Troff ms"},
    {".zoo", "application/x-Zoo File"},
    {".bak", "", "binary", "Backup", 0.5},
    {".bkp", "application/octet-stream", "binary", "VMS BAK File"},
    {".bck", "application/octet-stream", "binary", "VMS BAK File"},
    {".hlb", "application/octet-stream", "binary", "VMS Help Libr."},
    {".olb", "application/octet-stream", "binary", "VMS Obj. Libr."},
    {".tlb", "application/octet-stream", "binary", "VMS Text Libr."},
    {".obj", "application/octet-stream", "binary", "Prog. Object"},
    {".decw$book", "application/octet-stream", "binary", "DEC BookReader"},
    {".mem", "text/x-runoff-manual", "8bit", "RUNOFF-MANUAL"},
    {".vsd", "application/visio"},
    {".lha", "application/x-lha", "binary", "lha File"},
    {".lzh", "application/x-lzh", "binary", "lzh File"},
    {".sea", "application/x-sea", "binary", "sea File"},
    {".sit", "application/x-stuffit", "binary", "StuffIt"},
    {".dms", "application/x-dms", "binary", "dms File"},
    {".iff", "application/x-iff", "binary", "iff File"},
    {".bcpio", "application/x-bcpio"},
    {".cpio", "application/x-cpio"},
    {".shar", "application/x-shar", "8bit"},
    {".share", "application/x-share", "8bit"},
    {".sv4cpio", "application/x-sv4cpio"},
    {".sv4crc", "application/x-sv4crc"},
    {".tar", "application/x-tar", "binary", "Tar File"},
    {".ustar", "application/x-ustar"},
    {".snd", "audio/basic"},
    {".au", "audio/basic"},
    {".aifc", "audio/x-aiff"},
    {".aif", "audio/x-aiff"},
    {".aiff", "audio/x-aiff"},
    {".wav", "audio/x-wav"},
    {".midi", "audio/midi"},
    {".mod", "audio/mod"},
    {".gif", "image/gif"},
    {".ief", "image/ief"},
    {".jfif", "image/jpeg"},
    {".jfif-tbnl", "image/jpeg"},
    {".jpe", "image/jpeg"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".tif", "image/tiff"},
    {".tiff", "image/tiff"},
    {".ham", "image/ham"},
    {".ras", "image/x-cmu-rast"},
    {".pnm", "image/x-portable-anymap"},
    {".pbm", "image/x-portable-bitmap"},
    {".pgm", "image/x-portable-graymap"},
    {".ppm", "image/x-portable-pixmap"},
    {".png", "image/png"},
    {".rgb", "image/x-rgb"},
    {".xbm", "image/x-xbitmap"},
    {".xpm", "image/x-xpixmap"},
    {".xwd", "image/x-xwindowdump"},
    {".rtx", "text/richtext", "8bit"},
    {".tsv", "text/tab-separated-values", "8bit"},
    {".etx", "text/x-setext", "8bit"},
    {".mpg", "video/mpeg"},
    {".mpe", "video/mpeg"},
    {".mpeg", "video/mpeg"},
    {".mov", "video/quicktime"},
    {".qt", "video/quicktime"},
    {".avi", "video/x-msvideo"},
    {".movie", "video/x-sgi-movie"},
    {".mv", "video/x-sgi-movie"},
    {".mime", "message/rfc822", "8bit"},
    {".c", "text/plain", "8bit"},
    {".cc", "text/plain", "8bit"},
    {".c++", "text/plain", "8bit"},
    {".css", "text/plain", "8bit"},
    {".h", "text/plain", "8bit"},
    {".pl", "text/plain", "8bit"},
    {".text", "text/plain", "8bit"},
    {".txt", "text/plain", "8bit"},
    {".php", "text/html", "8bit"},
    {".php3", "text/html", "8bit"},
    {".html3", "text/html", "8bit"},
    {".ht3", "text/html", "8bit"},
    {".phtml", "text/html", "8bit"},
    {".shtml", "text/html", "8bit"},
    {".sht", "text/html", "8bit"},
    {".htmlx", "text/html", "8bit"},
    {".htm", "text/html", "8bit"},
    {".html", "text/html", "8bit"},
};

/// What the format set-up remembers for the run.
struct FormatSetUpState {
    bool suffixes_set_up = false; ///< the configuration set the suffixes up
};
FormatSetUpState state;

} // namespace

void HTFileInitForConfig()
{
    if (state.suffixes_set_up)
        return;
    HTFileInit();
    state.suffixes_set_up = true;
}

bool HTFileSetUpForConfig() { return state.suffixes_set_up; }

void HTFileInit()
{
    if (setting::builtin_suffixes)
        HTAddSuffixTable(suffixes);
    if (setting::global_extension_map.starts_with('/'))
        HTLoadExtensionsConfigFile(setting::global_extension_map);
    if (auto personal = personalFile(setting::personal_extension_map))
        HTLoadExtensionsConfigFile(*personal);
}
