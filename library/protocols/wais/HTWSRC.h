/// WAIS source descriptions: a parenthesised list of ":name value" fields, turned into a page with a direct link.
#pragma once

#include "library/streams/HTFormat.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// The converter of WAIS source files: a parser that writes the page through the HTML stream.
HTStreamPtr HTWSRCConvert(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome,
                          HTStreamPtr &sink);

/// The fields a source file may name, in their numbering; any other name is `WSRC_unknown`.
enum HTWSRCField : int {
    WSRC_version,
    WSRC_ip_address,
    WSRC_ip_name,
    WSRC_tcp_port,
    WSRC_database_name,
    WSRC_cost,
    WSRC_cost_unit,
    WSRC_free,
    WSRC_maintainer,
    WSRC_description,
    WSRC_keyword_list,
    WSRC_source,
    WSRC_window_geometry,
    WSRC_configuration,
    WSRC_script,
    WSRC_update_time,
    WSRC_contact_at,
    WSRC_last_contacted,
    WSRC_confidence,
    WSRC_num_docs_to_request,
    WSRC_font,
    WSRC_font_size,
    WSRC_unknown,
    WSRC_fieldCount,
};

/// The parser proper, one byte at a time; each field keeps the last value read for it.
class HTWSRCReader {
public:
    void put(char c);
    const std::optional<std::string> &value(HTWSRCField field) const { return values_[field]; }

private:
    void store();
    int state_ = 0;
    HTWSRCField field_ = WSRC_unknown;
    std::string name_;
    std::string value_;
    std::array<std::optional<std::string>, WSRC_fieldCount> values_;
};
