// Formats that a translation supplies need not match their arguments: no format may read past them or crash.
#include "base/Printf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view format(reinterpret_cast<const char *>(data), size);
    std::string out = HTSprintf(format, "text", -7, 42u, 2.5, 'c', &size);
    HTSAPrintfCat(out, format);
    return 0;
}
