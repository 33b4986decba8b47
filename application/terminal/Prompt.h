/// Typed answers: every question that needs a line of text is edited on the status line by `ZBgetBString`, with the
/// selected edit-key map. Accepted answers are kept in recall lists, from which TAB completes and a second TAB offers
/// a sorted popup.
#pragma once

#include "base/HTList.h"

#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Interrupt flags of the mail composer and the news poster (set by their interrupt handlers) and the cancel flag of
/// the options menu's popups; while one is set every key reads as ^G.
inline volatile std::sig_atomic_t ZBMailInterrupt = false;
inline volatile std::sig_atomic_t ZBNewsInterrupt = false;
inline volatile std::sig_atomic_t ZBOptionsInterrupt = false;

/// The recall lists: 2 the command names, 3 mail addresses, any other value the general list.
enum ZBRecallList : int { ZBRECALL_NONE = 0, ZBRECALL_GENERAL = 1, ZBRECALL_COMMANDS = 2, ZBRECALL_MAIL = 3 };
/// A list keeps at most this many entries.
constexpr size_t ZBRecallMax = 100;

/// Edits `answer` on the status line after the prompt already shown; `maxlen` 0 is unlimited. The key that ended
/// the editing (ENTER, or an up or down arrow when `recall` is not 0), or -1 when it was cancelled (the answer is
/// then empty). A hidden answer is drawn as stars and kept out of the recall lists and the trace.
int ZBgetBString(std::string &answer, bool hidden, int maxlen, int recall);
/// The same for a buffer of `size` bytes: the answer never exceeds it.
int ZBgetBufString(std::string &buffer, bool hidden, size_t size, int recall);
/// Shows `prompt` and edits `text` (at most `maxlen` long, 0 unlimited); with `recall` the arrows end the editing too.
int ZBPromptLine(std::string_view prompt, std::string &text, bool recall, int maxlen = 0);
/// Asks for a search query, the up and down arrows stepping through `earlier` (newest first). -1 when cancelled.
int ZBPromptQuery(std::string &query, const std::vector<std::string> &earlier);

HTList<std::string> &ZBRecallListOf(int recall);
void ZBAddToRecall(int recall, std::string_view text);
void ZBFreeRecallList(int recall);

/// The newest entry that begins with `typed` (exact case).
std::optional<std::string> ZBRecallCompletion(const HTList<std::string> &list, std::string_view typed);
/// The entries sorted (ignoring case with `no_case`) without equal neighbours, and the first that is not below
/// `typed` ignoring case (the count when none is).
std::vector<std::string> ZBRecallChoices(const HTList<std::string> &list, std::string_view typed, bool no_case,
                                         int &preselected);
int ZBCompareStrings(std::string_view a, std::string_view b);
int ZBCompareStringsNoCase(std::string_view a, std::string_view b);
