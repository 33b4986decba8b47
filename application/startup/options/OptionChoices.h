/// The choices that the options form offers for its select fields, and what a change to a field sets off besides
/// itself. The settings' rows and the form's own rows both name them.
#pragma once

#include "application/system/OptionValues.h"
#include "base/Translate.h"

/// What a change to a setting sets off besides itself.
enum class OptionEffect { None, ReRender, ReRenderWhenChanged, ReloadWhenChanged, CharsetWhenChanged };

namespace formchoices {

// The choices of the enumerated settings, in the order they are offered.
// clang-format off
inline constexpr ZBOptionValueRow onOff[] = {{0, N_("OFF"), "OFF"}, {1, N_("ON"), "ON"}};
// In each row the number is what the setting stores, the N_() text is the label, translated only
// when shown, and the last string is what the form posts back. A changed last string no longer
// matches what already written pages post.
inline constexpr ZBOptionValueRow userModes[] = {
    {0, N_("Novice"), "Novice"}, {1, N_("Intermediate"), "Intermediate"}, {2, N_("Advanced"), "Advanced"}};
inline constexpr ZBOptionValueRow searching[] = {
    {0, N_("Case insensitive"), "case_insensitive"}, {1, N_("Case sensitive"), "case_sensitive"}};
inline constexpr ZBOptionValueRow prompting[] = {
    {0, N_("prompt normally"), "prompt normally"},
    {1, N_("force yes-response"), "force yes-response"},
    {2, N_("force no-response"), "force no-response"}};
// Value 0 is special: for it, setKeypad and start-up both call ZBSetNumberArrows.
inline constexpr ZBOptionValueRow keypadModes[] = {
    {0, N_("Numbers act as arrows"), "number_arrows"},
    {1, N_("Links are numbered"), "links_numbered"},
    {2, N_("Links and form fields are numbered"), "links_and_forms"},
    {3, N_("Form fields are numbered"), "forms_numbered"}};
// The row with 1 comes first, so a row's position is not its value.
inline constexpr ZBOptionValueRow errorRecovery[] = {
    {1, N_("relaxed (TagSoup mode)"), "tagsoup"}, {0, N_("strict (SortaSGML mode)"), "sortasgml"}};
inline constexpr ZBOptionValueRow badHtml[] = {
    {0, N_("Ignore"), "ignore"},
    {1, N_("Add to trace-file"), "trace"},
    {2, N_("Add to ZORBELMESSAGES"), "message"},
    {3, N_("Warn, point to trace-file"), "warn"}};
// This table and the next two post the same "OFF" and "ON" as onOff; only the label of the second
// choice differs.
inline constexpr ZBOptionValueRow verboseImages[] = {{0, N_("OFF"), "OFF"}, {1, N_("show filename"), "ON"}};
inline constexpr ZBOptionValueRow collapseBr[] = {{0, N_("OFF"), "OFF"}, {1, N_("collapse"), "ON"}};
inline constexpr ZBOptionValueRow trimLines[] = {{0, N_("OFF"), "OFF"}, {1, N_("trim-lines"), "ON"}};
inline constexpr ZBOptionValueRow contentTypes[] = {
    {0, N_("application/octet-stream"), "application/octet-stream"},
    {1, N_("text/plain"), "text/plain"},
    {2, N_("text/html"), "text/html"}};
// The values are sums of bits, each choice keeping those before it: 5 is 1+4, 13 is 5+8, 29 is
// 13+16, and 31 adds the remaining 2. A new source needs a bit of its own, and the last row must
// then include it.
inline constexpr ZBOptionValueRow mediaTypes[] = {
    {1, N_("Accept zorbel's internal types"), "media_opt1"},
    {5, N_("Also accept zorbel.cfg's types"), "media_opt2"},
    {13, N_("Also accept user's types"), "media_opt3"},
    {29, N_("Also accept system's types"), "media_opt4"},
    {31, N_("Accept all types"), "media_all"}};
// These are bits as well: 15 is 1+2+4+8, where 4 has no row of its own.
inline constexpr ZBOptionValueRow encodings[] = {
    {0, N_("None"), "encoding_none"},
    {1, N_("gzip"), "encoding_gzip"},
    {2, N_("deflate"), "encoding_deflate"},
    {8, N_("bzip2"), "encoding_bzip2"},
    {15, N_("All"), "encoding_all"}};
inline constexpr ZBOptionValueRow httpProtocols[] = {{0, N_("HTTP 1.0"), "HTTP_1_0"}, {1, N_("HTTP 1.1"), "HTTP_1_1"}};
inline constexpr ZBOptionValueRow ftpSorts[] = {
    {0, N_("By Name"), "ftp_by_name"},
    {1, N_("By Type"), "ftp_by_type"},
    {2, N_("By Size"), "ftp_by_size"},
    {3, N_("By Date"), "ftp_by_date"}};
inline constexpr ZBOptionValueRow dirStyles[] = {
    {0, N_("Directories first"), "dired_dir"},
    {1, N_("Files first"), "dired_files"},
    {2, N_("Mixed style"), "dired_mixed"}};
// The numbers do not follow the order offered: "By Type" stands second but stores 4. Rows can be
// moved freely, while renumbering them changes what a stored value means.
inline constexpr ZBOptionValueRow dirOrders[] = {
    {0, N_("By Name"), "dired_by_name"},
    {4, N_("By Type"), "dired_by_type"},
    {1, N_("By Size"), "dired_by_size"},
    {2, N_("By Date"), "dired_by_date"},
    {3, N_("By Mode"), "dired_by_mode"},
    {5, N_("By User"), "dired_by_user"},
    {6, N_("By Group"), "dired_by_group"}};
// writeTransferRates picks the unit by parity: odd values show bytes, even ones the unit in
// show_kb_name. A new row with %s in its label must keep to that. The progress bar's 7 is odd too,
// but its label has no %s to fill.
inline constexpr ZBOptionValueRow transferRates[] = {
    {0, N_("Do not show rate"), "rate_off"},
    {1, N_("Show %s/sec rate"), "rate_bytes"},
    {2, N_("Show %s/sec rate"), "rate_kb"},
    {3, N_("Show %s/sec, ETA"), "rate_eta_bytes"},
    {4, N_("Show %s/sec, ETA"), "rate_eta_kb"},
    {5, N_("Show %s/sec (2-digits), ETA"), "rate_eta_bytes2"},
    {6, N_("Show %s/sec (2-digits), ETA"), "rate_eta_kb2"},
    {7, N_("Show progressbar"), "rate_bar"}};
// Any value but 0 hides the form's bookmark file field and shows the link to the multi-bookmark
// menu in its place.
inline constexpr ZBOptionValueRow multiBookmarks[] = {
    {0, N_("OFF"), "OFF"}, {1, N_("STANDARD"), "STANDARD"}, {2, N_("ADVANCED"), "ADVANCED"}};
// clang-format on

} // namespace formchoices
