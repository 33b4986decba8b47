/// What the library asks of the program about addresses. Declarations only; the application defines them.
#pragma once

#include <string_view>

/// The program's classification of an address, a `ZBURLTypeCode`: 0 for no address, 1 for a scheme it does not know.
int ZBURLTypeOf(std::string_view address);
