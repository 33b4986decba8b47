// Loading local files: names, variants, charsets and the load function.
#include "library/protocols/file/HTFile.h"

#include "base/File.h"
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/Translate.h"
#include "base/ZBStrings.h"
#include "charsets/Settings.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "library/access/HTAccess.h"
#include "library/address/HTAnchor.h"
#include "library/address/HTParse.h"
#include "library/host/Host.h"
#include "library/net/HTTCP.h"
#include "library/protocols/file/DirectoryListing.h"
#include "library/protocols/file/Settings.h"
#include "library/protocols/ftp/HTFTP.h"
#include "library/streams/HTPump.h"
#include "library/streams/MIMECharset.h"

#include <cerrno>
#include <dirent.h>
#include <grp.h>
#include <unistd.h>
#include <vector>

namespace {

std::string homeDirectory()
{
    std::optional<std::string_view> home = ZBGetEnvNonEmpty("HOME");
    return home ? std::string(*home) : "/tmp";
}

} // namespace

bool HTFile_isLocalHost(std::string_view host)
{
    return host.empty() || equalsNoCase(host, "localhost") || equalsNoCase(host, HTLocalHostName());
}

std::string HTFile_URLPathToLocal(std::string_view path, bool decodeAll)
{
    std::string local = decodeAll ? HTUnEscape(path) : HTUnEscapeSome(path, "/");
    ZB_TRACE("URLPath `%s' means path `%s'\n", path, local);
    return local;
}

std::string HTnameOfFile_WWW(std::string_view address, bool wwwPrefix, bool decodeAll)
{
    std::string scheme = HTParse(address, "", PARSE_ACCESS);
    std::string host = HTParse(address, "", PARSE_HOST);
    std::string path = HTFile_URLPathToLocal(HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION), decodeAll);
    std::string result;
    if (!scheme.empty() && scheme != "file") {
        result = wwwPrefix ? HTSprintf("%s/WWW/%s/%s%s", homeDirectory(), scheme, host, path) : path;
    } else if (!HTFile_isLocalHost(host)) {
        result = wwwPrefix ? "/Net/" + host + path : path;
        ZB_TRACE("Node `%s' means file `%s'\n", host, result);
    } else {
        result = path;
        ZB_TRACE("Node `%s' means path `%s'\n", host, result);
    }
    ZB_TRACE("HTnameOfFile_WWW(%s,%d,%d) = %s\n", address, wwwPrefix, decodeAll, result);
    return result;
}

int HTFile_stat(std::string_view path, struct stat &buffer)
{
    std::string name(path);
    if (name.ends_with('/'))
        name += '.';
    return stat(name.c_str(), &buffer);
}

bool HTFile_isEditable(std::string_view path)
{
    struct stat status {};
    if (stat(std::string(path).c_str(), &status) != 0)
        return false;
    // Asked for their number first: a buffer for the most groups a user can have is a quarter of a megabyte.
    int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? static_cast<size_t>(count) : 0);
    if (count > 0)
        count = getgroups(count, groups.data());
    groups.resize(count > 0 ? static_cast<size_t>(count) : 0);
    if (ZBTracing()) {
        std::string line = HTSprintf("File mode is 0%o, uid=%d, gid=%d. My uid=%d, %d groups (", status.st_mode,
                                     status.st_uid, status.st_gid, geteuid(), count);
        for (gid_t group : groups)
            HTSAPrintfCat(line, " %d", group);
        ZB_TRACE("%s)\n", line);
    }
    if (status.st_mode & S_IWOTH)
        return true;
    if ((status.st_mode & S_IWUSR) && status.st_uid == geteuid())
        return true;
    if (status.st_mode & S_IWGRP)
        for (gid_t group : groups)
            if (group == status.st_gid)
                return true;
    ZB_TRACE("\tFile is not editable.\n");
    return false;
}

std::string HTFile_localToURL(std::string_view path)
{
    std::string url;
    if (path.starts_with("/Net/"))
        url = "file://" + std::string(path.substr(5));
    else
        url = "file://" + std::string(HTLocalHostName()) + std::string(path);
    ZB_TRACE("File `%s'\n\tmeans node `%s'\n", path, url);
    return url;
}

std::string HTFile_cacheFileName(std::string_view address)
{
    return HTSprintf("%s/WWW/%s/%s%s", "/tmp/W3_Cache_", HTParse(address, "", PARSE_ACCESS),
                     HTParse(address, "", PARSE_HOST), HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION));
}

CompressType HTCompressTypeOfAnchor(const HTParentAnchor *info)
{
    if (!info)
        return cftNone;
    if (info->content_type)
        return HTContentTypeToCompressType(info->content_type);
    if (info->content_encoding)
        return HTEncodingToCompressType(info->content_encoding);
    return cftNone;
}

// The charset of a local file.

HTFormat HTCharsetFormat(HTFormat format, HTParentAnchor *info, int defaultHandle)
{
    info->charset.reset();
    std::string lower = asciiLower(format->name);
    auto withDefault = [&](HTFormat result) {
        if (!info->charset && defaultHandle >= 0)
            HTAnchor_setUCInfoStage(info, defaultHandle, UC_STAGE_DELIVERED, 1);
        HTAnchor_copyUCInfoStage(info, UC_STAGE_PARSER, UC_STAGE_DELIVERED, -1);
        return result;
    };
    if (!contains(lower, ';'))
        return withDefault(format);
    std::optional<std::string> name = HTCharset_parameter(lower);
    if (!name)
        return withDefault(HTCharset_bareType(format->name));
    ZB_TRACE("HTCharsetFormat: Extended MIME Content-Type is %s\n", format->name);
    int display = setting::character_set;
    int handle = UCGetZBhndl_byMIME(*name);
    // The stages are settled against the charset the type named, also when another one stands in for it.
    auto settled = [&](HTFormat result) {
        HTCharset_settleStages(info, handle);
        HTAnchor_copyUCInfoStage(info, UC_STAGE_PARSER, UC_STAGE_DELIVERED, -1);
        return result;
    };
    if (handle >= 0 && UCCanConvertCharset(handle, display)) {
        HTSACopy(info->charset, *name);
        HTAnchor_setUCInfoStage(info, handle, UC_STAGE_DELIVERED, 5);
        return settled(HTCharset_bareType(format->name));
    }
    if (handle < 0) {
        int assumed = setting::assume_unrec_charset >= 0 ? setting::assume_unrec_charset : UCZBhndl_for_unspec();
        if (assumed >= 0 && UCCanConvertCharset(assumed, display)) {
            HTAnchor_setUCInfoStage(info, assumed, UC_STAGE_DELIVERED, 1);
            return settled(format);
        }
    }
    if (std::optional<std::string> raw = HTCharset_rawDisplayName(*name)) {
        format = HTCharset_bareType(format->name);
        HTSACopy(info->charset, *raw);
    }
    ZBShowAlert(name->empty() ? info->charset.view() : std::string_view(*name));
    return withDefault(format);
}

namespace {

int localCharsetHandle()
{
    return setting::assume_local_charset.empty() ? -1 : UCGetZBhndl_byMIME(setting::assume_local_charset);
}

struct Variant {
    std::string name;
    HTFormat type = nullptr;
    const HTAtom *encoding = nullptr;
};

/// The best variant of dir/base.multi for the output format.
std::optional<Variant> bestVariant(std::string_view multi, HTFormat format_out, HTStream *sink, HTLoadStatus &status)
{
    size_t slash = multi.rfind('/');
    if (slash == std::string_view::npos || slash == 0) {
        status = HTLoadStatusOf(HTReportLoadError(sink, 500, _("Multiformat: directory scan failed.")));
        return std::nullopt;
    }
    std::string directory(multi.substr(0, slash));
    std::string_view base = multi.substr(slash + 1, multi.size() - slash - 1 - 6);
    DIR *dir = opendir(directory.c_str());
    if (!dir) {
        status = HTLoadStatusOf(HTReportLoadError(sink, 500, _("Multiformat: directory scan failed.")));
        return std::nullopt;
    }
    std::optional<Variant> best;
    double bestValue = -1e30;
    while (const dirent *entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (entry->d_ino == 0 || name.size() <= base.size() || !name.starts_with(base))
            continue;
        const HTAtom *encoding = nullptr;
        HTFormat type = HTFile_formatOfName(name, &encoding);
        double initial = HTFile_valueOf(name);
        double value = HTFormat_stackValue(type, format_out, initial, 0);
        size_t root = 0;
        CompressType compression = HTCompressFileType(name, ".", root);
        if (value <= 0 && compression != cftNone) {
            value = HTFormat_stackValue(HTFile_formatOfName(name.substr(0, root)), format_out, initial, 0);
            if (value <= 0) {
                static constexpr const char *compressedTypes[] = {"", "application/x-compressed", "application/x-gzip",
                                                                  "application/x-bzip2", "application/x-deflate"};
                value = HTFormat_stackValue(HTAtom_for(compressedTypes[compression]), format_out, initial, 0);
            }
            if (value <= 0)
                value = HTFormat_stackValue(WWW_COMPRESSED(), format_out, initial, 0);
        }
        if (value <= -1e20)
            continue;
        ZB_TRACE("HTLoadFile: value of presenting %s is %f\n", type->name, value);
        if (value > bestValue) {
            bestValue = value;
            best = Variant{directory + "/" + std::string(name), type, encoding};
        }
    }
    closedir(dir);
    if (!best)
        status =
            HTLoadStatusOf(HTReportLoadError(sink, 403, _("Could not find suitable representation for transmission.")));
    return best;
}

/// Where the last FTP load went, and the passive mode in force.
struct FTPChoice {
    std::string lastFTPHost;
    bool ftpPassive = true;
};
FTPChoice state;

HTLoadStatus loadByFTP(std::string_view address, std::string_view host, HTParentAnchor *info, HTFormat format_out,
                       HTStreamPtr sink, const LoadRequest &request, LoadOutcome &outcome)
{
    if (host != state.lastFTPHost)
        state.ftpPassive = setting::ftp_passive;
    state.lastFTPHost = std::string(host);
    // An interrupted load is not tried again: only a failure is.
    bool retry = state.ftpPassive == setting::ftp_passive;
    HTStreamPtr second = retry && request.outputSink ? request.outputSink() : nullptr;
    HTLoadStatus status = HTFTPLoad(address, info, outcome, format_out, std::move(sink), state.ftpPassive);
    if (retry && (HTLoadFailed(status) || HTLoadCode(status) > 399) && status != load::Interrupted &&
        status != load::NotLoaded) {
        state.ftpPassive = !state.ftpPassive;
        status = HTFTPLoad(address, info, outcome, format_out, std::move(second), state.ftpPassive);
    }
    return status;
}

} // namespace

HTLoadStatus HTLoadFile(std::string_view address, HTParentAnchor *info, HTFormat format_out, HTStreamPtr sink,
                        LoadRequest &request, LoadOutcome &outcome)
{
    if (!info)
        return load::Failed;
    std::string scheme = HTParse(address, "", PARSE_ACCESS);
    std::string host = HTParse(address, "", PARSE_HOST);
    if (scheme == "ftp" || !HTFile_isLocalHost(host))
        return loadByFTP(address, host, info, format_out, std::move(sink), request, outcome);

    // No response carried an encoding: a saved copy of a packed file stays packed.
    info->no_content_encoding = true;
    HTFormat format;
    const HTAtom *encoding = nullptr;
    if (info->content_type && info->content_encoding) {
        format = HTAtom_for(info->content_type);
        encoding = HTAtom_for(info->content_encoding);
    } else {
        std::string path = HTParse(address, "", PARSE_PATH | PARSE_PUNCTUATION);
        format = HTFile_formatOfName(path, &encoding);
        int handle = localCharsetHandle();
        if (request.reload_charset >= 0)
            handle = std::exchange(request.reload_charset, -1);
        format = HTCharsetFormat(format, info, handle);
    }

    std::string localName = HTnameOfFile_WWW(address, true, true);
    if (localName.ends_with(".multi")) {
        HTLoadStatus status = HTLoadStatusOf(0);
        std::optional<Variant> variant = bestVariant(localName, format_out, sink.get(), status);
        if (!variant)
            return status;
        localName = variant->name;
        format = variant->type;
        encoding = variant->encoding;
    }

    struct stat status {};
    if (HTFile_stat(localName, status) != 0) {
        ZB_TRACE("HTLoadFile: can't stat %s\n", localName);
    } else if (S_ISDIR(status.st_mode)) {
        return HTFile_listDirectory(address, localName, info, outcome, format_out, std::move(sink));
    } else if (S_ISREG(status.st_mode) && status.st_size <= 2147483647) {
        info->content_length = status.st_size;
    }

    size_t root = 0;
    CompressType compression = HTCompressFileType(localName, ".", root);
    File file(localName, compression != cftNone ? "rb" : "r");
    ZB_TRACE("HTLoadFile: Opening `%s' gives %p\n", localName, static_cast<const void *>(file.get()));
    if (file) {
        if (HTFile_isEditable(localName)) {
            HTList<const HTAtom *> &methods = HTAnchor_methods(info);
            const HTAtom *put = HTAtom_for("PUT");
            if (std::find(methods.begin(), methods.end(), put) == methods.end())
                methods.addObject(put);
        }
        bool plain = !encoding || equalsNoCase(encoding->name, "identity") || equalsNoCase(encoding->name, "8bit") ||
                     equalsNoCase(encoding->name, "binary") || equalsNoCase(encoding->name, "7bit");
        if (plain && compression != cftNone) {
            HTFormat inner =
                HTCharsetFormat(HTFile_formatOfName(localName.substr(0, root)), info, localCharsetHandle());
            HTSACopy(info->content_type, inner->name);
            HTSACopy(info->content_encoding, HTSprintf("x-%s", HTCompressTypeEncoding(compression)));
            format = WWW_COMPRESSED();
        } else if (!plain) {
            HTSACopy(info->content_type, format->name);
            HTSACopy(info->content_encoding, encoding->name);
            format = WWW_COMPRESSED();
        }
        HTLoadStatus result = HTParseFile(format, format_out, info, outcome, file.get(), sink);
        file.close();
        return result;
    }
    if (!equalsNoCase(host, HTLocalHostName()))
        return startsWithNoCase(address, "file://localhost") || host.empty()
                   ? load::Failed
                   : loadByFTP(address, host, info, format_out, std::move(sink), request, outcome);
    ZB_TRACE("Can't open `%s', errno=%d\n", localName, errno);
    return HTLoadStatusOf(HTReportLoadError(sink.get(), 403, _("Can't access requested file.")));
}

HTFileInfo GetFileInfo(std::string_view path)
{
    HTFileInfo result;
    std::string url = "file://localhost" + HTEscape(path, URL_SAFE_PATH);
    result.info = HTAnchor_findSimpleAddress(url);
    result.format = HTCharsetFormat(HTFile_formatOfName(path, &result.encoding, &result.description), result.info,
                                    localCharsetHandle());
    result.handle = HTAnchor_getUCZBhndl(result.info, UC_STAGE_DELIVERED);
    if (result.info->charset)
        result.charset = std::string(result.info->charset.view());
    else if (result.handle >= 0)
        result.charset = UCMIMEName(result.handle);
    else
        result.charset = "display character set";
    std::string_view encoding = result.encoding ? std::string_view(result.encoding->name) : "";
    bool an = encoding.empty() ? result.format->name.starts_with('a') : encoding.starts_with('8');
    ZB_TRACE("GetFileInfo: '%s' is a%s %s %s file, charset=%s (%d).\n", path, an ? "n" : "", encoding,
             result.format->name, result.charset, result.handle);
    return result;
}

HTStreamPtr HTFile_saveStream(HTParentAnchor *info, LoadOutcome &outcome)
{
    std::string name = HTnameOfFile_WWW(info->address(), true, true);
    std::FILE *file = std::fopen(name.c_str(), "wb");
    return file ? HTFWriter_new(file, outcome) : nullptr;
}
