// Pages decide what reaches the text model: any mix of text, links, fields and table events, on any screen width,
// must neither crash nor leave an anchor outside its document.
#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "application/startup/ProgramHost.h"
#include "library/address/HTAnchor.h"
#include "library/markup/HTStyle.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

/// One event, chosen by a byte below 16; other bytes are text.
void event(HText *text, unsigned char op, std::string_view &rest)
{
    // The remaining input is shared by reference with the main loop, so a byte taken here as an
    // argument is not read again as an event. When the input runs out the argument is 0, and an
    // event cut short at the end still runs.
    auto next = [&rest]() -> int {
        if (rest.empty())
            return 0;
        int value = static_cast<unsigned char>(rest[0]);
        rest.remove_prefix(1);
        return value;
    };
    // Four values below 16 have no case, 9, 10, 13 and 15: they fall to the default and reach the
    // text as control characters.
    switch (op) {
    case 0:
        HText_beginAnchor(text, false,
                          next() & 1 ? HTAnchor_findChildAndLink(text->node_anchor, "", "doc", nullptr) : nullptr);
        break;
    case 1: HText_endAnchor(text, next() % 4); break;
    case 2: startStblTABLE(text, next() % 4); break;
    case 3: startStblTR(text, -1); break;
    case 4: startStblTD(text, next() % 4, next() % 3, next() % 4, false); break;
    case 5: endStblTD(text); break;
    case 6: endStblTABLE(text); break;
    case 7: {
        InputFieldData input;
        static const char *types[] = {"text", "password", "radio", "checkbox", "submit", "file", "hidden"};
        input.type = types[next() % 7];
        input.name = "n";
        input.value = "value";
        input.size = std::to_string(next());
        HText_beginInput(text, false, input);
        HText_appendFieldNumber(text);
        break;
    }
    case 8: HText_ensureBlankLines(text, next() % 3); break;
    case 11: HText_addStyleChange(text, next(), next() & 1); break;
    case 12: HText_beginForm("", "post", "", "", ""); break;
    case 14: endForm(text); break;
    default: HText_addChar(text, static_cast<char>(op));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ZBInstallProgramHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    if (input.size() < 2)
        return 0;
    ZBSetCols(10 + static_cast<unsigned char>(input[0]) % 100);
    // The second byte supplies the remaining settings, and bits 6 and 7 count towards both
    // alignment and indent. With 0xD4 the keypad mode is 0, justification is on and word wrap off;
    // 13 % 3 gives alignment 2, and 3 * 3 gives an indent of 9.
    setting::keypad_mode = input[1] & 3;
    setting::justify = input[1] & 4;
    // Static, so that the address given to HText_setStyle stays valid after this call returns. The
    // three fields set below are assigned anew for each input.
    static HTStyle style;
    style.word_wrap = input[1] & 8;
    style.alignment = static_cast<int16_t>(1 + (input[1] >> 4) % 3);
    style.left_indent = (input[1] >> 6) * 3;
    input.remove_prefix(2);

    HText *text = HText_New(HTAnchor_findSimpleAddress("http://fuzz.test/page"));
    HText_resetJustification(text);
    HText_setStyle(text, &style);
    HText_beginAppend(text);
    while (!input.empty()) {
        auto op = static_cast<unsigned char>(input[0]);
        input.remove_prefix(1);
        if (op < 16)
            event(text, op, input);
        else
            HText_addChar(text, static_cast<char>(op));
    }
    // This runs whether the input left a form open, closed it with event 14 or began none.
    endForm(text);
    HText_endAppend(text);
    // The walk comes after HText_endAppend, when the text is complete. Line numbers from 0 up to
    // and including Lines are accepted.
    for (TextAnchor *a = text->first_anchor; a; a = a->next)
        if (a->line_num < 0 || a->line_num > text->Lines) {
            std::fprintf(stderr, "anchor %d on line %d of %d\n", a->number, a->line_num, text->Lines);
            std::abort();
        }
    std::FILE *sink = std::fopen("/dev/null", "w");
    HText_printToFile(ZBCurrentText(), sink, false, false);
    std::fclose(sink);
    HTuncache(LoadRequest{});
    return 0;
}
