// Text in any charset comes from pages and servers: translating it between any two charsets, with any flags, and
// converting or decoding Japanese codes must neither crash nor put malformed UTF-8 or a C1 control on a UTF-8 display.
#include "charsets/JapaneseCodes.h"
#include "charsets/UCAux.h"
#include "charsets/UCRegistry.h"
#include "charsets/Utf8.h"
#include "charsets/ZBCharUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const int ready = ZBStartCharsets();
    if (size < 3 || !ready)
        return 0;
    int count = UCCharsetCount();
    UCHandle from = data[0] % count;
    UCHandle to = data[1] % count;
    unsigned bits = data[2];
    std::string_view input(reinterpret_cast<const char *>(data + 3), size - 3);

    ZBSelectDisplayCharset(to);
    UCTranslateFlags flags{.use_entities = (bits & 1) != 0,
                           .use_markers = (bits & 2) != 0,
                           .plain_space = (bits & 4) != 0,
                           .hidden = (bits & 8) != 0,
                           .back = (bits & 16) != 0,
                           .stype = static_cast<UCStringType>((bits >> 5) % 3)};
    std::string text(input);
    if (ZBUCFullyTranslateString(text, from, to, flags) && UCCharsetKind(to) == UCK_UTF8 && !flags.hidden &&
        !flags.back && flags.stype == UCStringType::Text && from != UCHandleTransparent()) {
        check(isValidUtf8(text));
        for (size_t i = 0; i < text.size();) {
            Utf8Char c = utf8Next(text, i);
            check(!(c.value >= 0x80 && c.value < 0xA0));
            i += c.length;
        }
    }

    std::string display;
    for (size_t i = 0; i < input.size();) {
        Utf8Char c = utf8Next(input, i);
        UCAppendForDisplay(display, c.value, to);
        i += c.length;
    }
    if (UCCharsetKind(to) == UCK_UTF8)
        check(isValidUtf8(display));

    (void)HTStrToJIS(input);
    (void)HTStrToSJIS(input);
    HeapString decoded;
    HTmmdecode(decoded, input);
    HTrjis(decoded, input);
    return 0;
}
