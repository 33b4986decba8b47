/// Protection setups named by the defprot and protect rules: their files are read once and kept. Also the cached
/// conversions between user and group ids and names that directory listings use.
#pragma once

#include "library/access/HTAAUtil.h"
#include "library/access/HTAssoc.h"
#include "library/access/HTGroup.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

/// One protection setup file, with the address and names of the rule that used it last.
struct HTAAProt {
    std::string address;
    std::string uid_name;
    std::string gid_name;
    std::unique_ptr<HTAAGroupDefinition> mask_group;
    std::vector<HTAAAuthScheme> valid_schemes;
    HTAssoc values;
};

/// The setup of the file (from the cache when it was read before), with the rule's address and names: "user.group",
/// "user" (group "nogroup") or none ("nobody" and "nogroup").
HTAAProt *HTAAProt_new(std::optional<std::string_view> address, std::optional<std::string_view> file,
                       std::optional<std::string_view> names);
/// A defprot rule matched: the setup becomes the default protection.
void HTAA_setDefaultProtection(std::string_view address, std::optional<std::string_view> file,
                               std::optional<std::string_view> names);
/// A protect rule matched: the setup (or, without a file, the default one) becomes the current protection.
void HTAA_setCurrentProtection(std::string_view address, std::optional<std::string_view> file,
                               std::optional<std::string_view> names);
/// Clears both; each translation by the rules starts so.
void HTAAClearProtection();
const HTAAProt *HTAA_getCurrentProtection();
const HTAAProt *HTAA_getDefaultProtection();

/// The unknown id.
constexpr int HTAA_NONE_ID = 0xFFFD;
/// A user's or group's name, empty when unknown; and the other way, HTAA_NONE_ID when unknown. Answers are cached.
std::string_view HTAA_UidToName(uid_t uid);
int HTAA_NameToUid(std::string_view name);
std::string_view HTAA_GidToName(gid_t gid);
int HTAA_NameToGid(std::string_view name);
