/// Downloads and uploads. A document that is downloaded rather than shown waits in a temporary file while the
/// "Download Options" page offers to copy it to a name the user types or to hand it to a configured download
/// command; in the directory editor the "Upload Options" page runs a configured upload command in the listed
/// directory. Every command is built from a template in which each name is one quoted word.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct FetchRequest;

/// Writes the download page for the file just downloaded. On entry `address` holds the document's address; on
/// return the page's address. The name offered is made from `suggestion` (the name the server gave, say), or from
/// the address when that is empty: either way one plain name. -1 when the page cannot be written.
int ZBDownloadOptionsPage(FetchRequest &request, std::string &address, std::string_view file,
                          std::string_view suggestion = {});
/// Carries out one link of the download page. Only the file of the latest download page is taken.
void ZBDownload(std::string_view address);
/// Writes the upload page for the listed directory; `address` receives the page's address. -1 on failure.
int ZBUploadOptionsPage(FetchRequest &request, std::string &address, std::string_view directory_address);
/// Carries out an upload link, "UPLOAD=n/TO=directory": true when the command ran.
bool ZBUpload(std::string_view text);

/// What a download link says: the method (-1 save to disk, else a download command), the file and the suggested
/// name, each decoded once. Nothing when the link is malformed.
struct ZBDownloadLink {
    int method = -1;
    std::string file;
    std::string suggested;
};
std::optional<ZBDownloadLink> ZBParseDownloadLink(std::string_view address);
