/// The options screens: the key-driven menu, the options form with the posts that come back from it (and from the
/// visited-links page), and the sub-bookmark editor. Both screens change settings for the run and reach the settings
/// file only through their save action. (`options` and `postoptions`, which the main loop and the fetch dispatcher
/// call, are declared in application/browser/FetchPages.h.)
#pragma once

#include "application/browser/FetchPages.h"
#include "application/system/OptionValues.h"
#include "base/HeapString.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PageWriter;

/// The full-screen editor of the sub-bookmark files.
void ZBEditSubBookmarks();

/// Whether the terminal can show colour: always before the screen has started.
bool ZBColorsAvailable();
/// The `show_color` value that the screens show and save, -1 until first computed.
int ZBShownColorMode();
void ZBSetShownColorMode(int mode);
/// Works out `ZBShownColorMode` from `show_color` and the colour mode in force, the first time it is asked for.
void ZBComputeShownColorMode();
/// The status message after the X display was set to `typed`.
void ZBShowDisplayResult(std::string_view typed);
/// Whether `useragent` is empty or names the program.
bool ZBUserAgentNamesProgram();

/// Whether `address` is "ZORBELOPTIONS:" (any case) followed by `suffix` (any case) and its end or a '/'.
bool ZBIsOptionsURL(std::string_view address, std::string_view suffix);

/// One name and value of a post.
struct ZBPostPair {
    std::string tag;
    std::string value;
};
/// The pairs of url-encoded POST data, in order; nothing for no data or an empty body.
std::optional<std::vector<ZBPostPair>> break_data(const std::optional<HTByteString> &data);

/// The options form's page for the settings now in force, `forms` giving an editable form, else every field
/// disabled and no buttons; `token` is written into its hidden field.
std::string ZBOptionsFormPage(bool forms, std::string_view token, int screen_width);
/// A new random token.
std::string ZBNewOptionsToken();

/// The display state as a post arrives, against which its changes are judged.
struct OptionsSnapshot {
    int display_charset = 0;
    int media_types = 0;
    bool raw_mode = false;
    int color_mode = 0;
};

/// What one post changed, beyond the settings themselves, and the display as it was before.
struct ZBPostEffects {
    OptionsSnapshot before;
    bool save = false;
    bool re_render = false;
    bool reload = false;
    bool charset_changed = false;
    bool repaint = false;
};
/// Applies the pairs of a post from the options page (`from_form`) or the visited-links page, `before` being the
/// display as the post arrived. The token has already been checked.
ZBPostEffects ZBApplyPostedOptions(const std::vector<ZBPostPair> &pairs, bool from_form, const OptionsSnapshot &before);
