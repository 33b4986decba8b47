// Finding charsets by name: MIME names with their aliases and other spellings, display names old and new.
#include "base/HTString.h"
#include "base/Trace.h"
#include "base/ZBStrings.h"
#include "charsets/UCRegistry.h"

#include <string>

namespace {

// Declared ahead because the retry helper and the lookup call each other.
UCHandle lookupByMIME(std::string_view name, bool retrying);

/// A retry of the MIME lookup with a rewritten name; a retry within a retry is refused.
UCHandle retryLookup(const std::string &name, bool retrying)
{
    // The rewritten name is a temporary string of the caller that lives until this call returns.
    // The lookup only views it and hands back a handle, so no view outlives the text.
    return retrying ? UCNoCharset : lookupByMIME(name, true);
}

// `from` is the spelling looked for. `to` is a name that goes through the MIME lookup again, not a
// handle, so an entry stays right when charsets get other positions in the registry.
struct Alias {
    const char *from;
    const char *to;
};

// Matched whole and without regard to case, and only after the registry has been searched for the
// name itself. A target that is not registered is no error: the lookup goes on with the remaining
// rules and may end at -1.
constexpr Alias mimeAliases[] = {
    {"iso-8859-8-i", "iso-8859-8"},
    {"iso-8859-8-e", "iso-8859-8"},
    {"x-euc-jp", "euc-jp"},
    {"eucjp", "euc-jp"},
    {"x-shift-jis", "shift_jis"},
    {"x-sjis", "shift_jis"},
    {"pck", "shift_jis"},
    {"iso-2022-kr", "euc-kr"},
    {"gb2312", "euc-cn"},
    {"iso-2022-cn", "euc-cn"},
    {"cn-big5", "big5"},
    {"x-mac-roman", "macintosh"},
    {"mac-roman", "macintosh"},
    {"x-next", "next"},
    {"nextstep", "next"},
    {"x-nextstep", "next"},
    {"iso-8859-1-windows-3.1-latin-1", "windows-1252"},
    {"cp1252", "windows-1252"},
    {"cp-1252", "windows-1252"},
    {"ibm1252", "windows-1252"},
    {"iso-8859-1-windows-3.0-latin-1", "windows-1252"},
    {"ansi-1251", "windows-1251"},
    {"iso-8859-2-windows-latin-2", "windows-1250"},
    {"cp1250", "windows-1250"},
    {"cp-1250", "windows-1250"},
    {"ibm1250", "windows-1250"},
};

// Unlike the MIME aliases, these are compared exactly, case and spaces included. Several old names
// may lead to one charset, as "DosLatin1 (cp850)" and "IBM PC codepage 850" do.
constexpr Alias oldDisplayNames[] = {
    {"ISO Latin 1", "iso-8859-1"},
    {"ISO Latin 2", "iso-8859-2"},
    {"WinLatin1 (cp1252)", "windows-1252"},
    {"DEC Multinational", "dec-mcs"},
    {"Macintosh (8 bit)", "macintosh"},
    {"NeXT character set", "next"},
    {"KOI8-R Cyrillic", "koi8-r"},
    {"Chinese", "euc-cn"},
    {"Japanese (EUC)", "euc-jp"},
    {"Japanese (SJIS)", "shift_jis"},
    {"Korean", "euc-kr"},
    {"Taipei (Big5)", "big5"},
    {"Vietnamese (VISCII)", "viscii"},
    {"7 bit approximations", "us-ascii"},
    {"Transparent", "x-transparent"},
    {"DosLatinUS (cp437)", "cp437"},
    {"IBM PC character set", "cp437"},
    {"DosLatin1 (cp850)", "cp850"},
    {"IBM PC codepage 850", "cp850"},
    {"DosLatin2 (cp852)", "cp852"},
    {"PC Latin2 CP 852", "cp852"},
    {"DosCyrillic (cp866)", "cp866"},
    {"DosArabic (cp864)", "cp864"},
    {"DosGreek (cp737)", "cp737"},
    {"DosBaltRim (cp775)", "cp775"},
    {"DosGreek2 (cp869)", "cp869"},
    {"DosHebrew (cp862)", "cp862"},
    {"WinLatin2 (cp1250)", "windows-1250"},
    {"WinCyrillic (cp1251)", "windows-1251"},
    {"WinGreek (cp1253)", "windows-1253"},
    {"WinHebrew (cp1255)", "windows-1255"},
    {"WinArabic (cp1256)", "windows-1256"},
    {"WinBaltRim (cp1257)", "windows-1257"},
    {"ISO Latin 3", "iso-8859-3"},
    {"ISO Latin 4", "iso-8859-4"},
    {"ISO 8859-5 Cyrillic", "iso-8859-5"},
    {"ISO 8859-6 Arabic", "iso-8859-6"},
    {"ISO 8859-7 Greek", "iso-8859-7"},
    {"ISO 8859-8 Hebrew", "iso-8859-8"},
    {"ISO-8859-8-I", "iso-8859-8"},
    {"ISO-8859-8-E", "iso-8859-8"},
    {"ISO 8859-9 (Latin 5)", "iso-8859-9"},
    {"ISO 8859-10", "iso-8859-10"},
    {"UNICODE UTF 8", "utf-8"},
    {"RFC 1345 w/o Intro", "mnemonic+ascii+0"},
    {"RFC 1345 Mnemonic", "mnemonic"},
};

// Asks for at least three digits from `at`, not exactly three, so "cp-1253" passes on 1, 2 and 5.
// The size is tested first, which keeps the three indexings inside the name.
bool threeDigitsAt(std::string_view name, size_t at)
{
    return name.size() >= at + 3 && isAsciiDigit(name[at]) && isAsciiDigit(name[at + 1]) && isAsciiDigit(name[at + 2]);
}

/// Where a rewrite by the alias rules leads; empty when none applies.
std::string_view aliasFor(std::string_view name)
{
    // The targets are string literals, so the returned view stays valid after the call and the
    // caller may keep it as its new name.
    for (const Alias &alias : mimeAliases)
        if (equalsNoCase(name, alias.from))
            return alias.to;
    // A prefix rule, tried after the table: "cn-gb" and whatever follows it, such as "cn-gb-2312",
    // means euc-cn.
    if (startsWithNoCase(name, "cn-gb"))
        return "euc-cn";
    if (equalsNoCase(name, "koi-8"))
        return "koi8-r";
    return {};
}

/// `retrying`: the name is itself a rewritten one.
UCHandle lookupByMIME(std::string_view name, bool retrying)
{
    // Each pass searches the registry and then applies at most one rule. The limit of four ends
    // the loop even if alias entries were to lead back to each other.
    for (int rewrites = 0; rewrites < 4; ++rewrites) {
        if (name.empty()) {
            ZB_TRACE("UCGetZBhndl_byMIME: NULL argument instead of MIME name.\n");
            return UCNoCharset;
        }
        // The registered names come before the rules, so an alias can't hide a charset that has
        // that very name. The index is the handle.
        for (int i = 0, count = UCCharsetCount(); i < count && UCDisplayName(i); ++i)
            if (equalsNoCase(UCInfo(i).MIMEname, name))
                return i;
        if (equalsNoCase(name, "unicode-1-1-utf-8") || equalsNoCase(name, "utf8")) {
            name = "utf-8";
            continue;
        }
        // The prefix test must come first, since `substr(3, 4)` throws for a name of fewer than
        // three characters. "ISO8859-2" is looked up again as "iso-8859-2", and "iso8859-8-i"
        // first gains its hyphen and then meets its alias in the retry.
        if (startsWithNoCase(name, "iso") && name.substr(3, 4) == "8859")
            return retryLookup("iso-" + std::string(name.substr(3)), retrying);
        if (std::string_view alias = aliasFor(name); !alias.empty()) {
            name = alias;
            continue;
        }
        if ((startsWithNoCase(name, "ibm") || startsWithNoCase(name, "cp-")) && threeDigitsAt(name, 3)) {
            // The code page name goes first and the Windows name second: "ibm850" ends at cp850,
            // while "cp-1253" fails as "cp1253" and is then found as "windows-1253".
            UCHandle handle = retryLookup("cp" + std::string(name.substr(3)), retrying);
            return handle >= 0 ? handle : retryLookup("windows-" + std::string(name.substr(3)), retrying);
        }
        // Reached only when the windows- name itself is not registered: "windows-850" gives cp850.
        // When the name came from the rule above, the retry is refused and the result is -1.
        if (startsWithNoCase(name, "windows-") && threeDigitsAt(name, 8))
            return retryLookup("cp" + std::string(name.substr(8)), retrying);
        // The codeset name that glibc reports for the plain C locale. The handle is -1 until
        // registration has set it.
        if (equalsNoCase(name, "ANSI_X3.4-1968"))
            return UCHandleAscii();
        break;
    }
    ZB_TRACE("UCGetZBhndl_byMIME: unrecognized MIME name \"%s\"\n", name);
    return UCNoCharset;
}

} // namespace

UCHandle UCGetZBhndl_byMIME(std::string_view name) { return lookupByMIME(name, false); }

UCHandle safeUCGetZBhndl_byMIME(std::string_view name)
{
    UCHandle handle = UCGetZBhndl_byMIME(name);
    if (handle >= 0)
        return handle;
    ZB_TRACE("safeUCGetZBhndl_byMIME: ISO-8859-1 assumed.\n");
    // Before registration the Latin-1 handle is still -1. Then 0 is returned, the position where
    // the registry presets ISO-8859-1, so the result can be used as a handle either way.
    return UCHandleLatin1() >= 0 ? UCHandleLatin1() : 0;
}

UCHandle UCGetZBhndl_byAnyName(std::string_view name)
{
    // Current display names are tried first, then the old ones, then MIME names. Only the last
    // step ignores case. A name that is in both display lists, such as "Korean", is settled by the
    // first.
    name = ZBTrimTrailing(name);
    ZB_TRACE("UCGetZBhndl_byAnyName(%s)\n", name);
    for (int i = 0, count = UCCharsetCount(); i < count && UCDisplayName(i); ++i)
        if (name == UCDisplayName(i))
            return i;
    for (const Alias &old : oldDisplayNames)
        if (name == old.from)
            return UCGetZBhndl_byMIME(old.to);
    return UCGetZBhndl_byMIME(name);
}
