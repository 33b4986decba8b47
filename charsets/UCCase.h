/// Upper and lower case of any character, from the Unicode tables and never from the locale.
#pragma once

/// The simple upper-case form of `u`, or `u`.
char32_t UCToUpper(char32_t u);
/// The simple lower-case form of `u`, or `u`.
char32_t UCToLower(char32_t u);
