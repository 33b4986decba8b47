#include "base/Translate.h"

#include <libintl.h>

const char *_(const char *text)
{
    // The catalogue answers the empty text with its own header.
    return text && *text ? gettext(text) : text;
}
