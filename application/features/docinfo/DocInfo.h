/// The document-information page: the address, title, charset, server facts, size and mode of the document on the
/// screen, its current link and its response headers; in directory editing, the directory and the selected entry.
#pragma once

#include "application/features/DocumentRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

struct ZBScreenPage;

/// Writes the page about `doc`, shown on `page`, and its owner (empty: none); `page_doc` gets the page's address. -1,
/// after an alert, when no file can be written.
int ZBDocInfoPage(ZBScreenPage &page, const ZBDocument &doc, ZBDocument &page_doc, std::string_view owner);

/// The release date: day, month and year.
std::string_view ZBReleaseDate();

/// One row of the page: the label padded to `width` columns, the value escaped; in "<pre>" when `pre` is allowed and
/// lines are wide.
std::string ZBInfoRow(std::string_view label, std::string_view value, bool pre = false, int width = 9);
/// A row whose value is a number and its unit.
std::string ZBInfoNumberRow(std::string_view label, long long number, std::string_view unit, int width = 9);
/// The row of an address, with its decoded form below it on a UTF-8 display when that differs.
std::string ZBInfoURLRow(std::string_view address, bool utf8_display);
/// The rows of a selected directory entry's permissions: "read, write, execute" and the special bits.
std::string ZBPermissionText(mode_t mode, int who);
