/// Group definitions: lists of users and of the addresses they may come from, as a protection file's mask names them.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct HTAAUserEntry {
    std::string name;
    bool referenced = false;
};

/// Users at addresses; either list may be missing, not both. A missing list means anybody, or any address.
struct HTAAGroupItem {
    std::optional<std::vector<HTAAUserEntry>> users;
    std::optional<std::vector<std::string>> addresses;
};

struct HTAAGroupDefinition {
    std::optional<std::string> name;
    std::vector<HTAAGroupItem> items;
};

/// Reads a definition from the file up to its line end; none when it is broken beyond repair. Errors go to the trace.
std::unique_ptr<HTAAGroupDefinition> HTAA_parseGroupDef(std::FILE *file);
/// The definition written out as the trace shows it.
std::string HTAA_groupDefText(const HTAAGroupDefinition *group);
