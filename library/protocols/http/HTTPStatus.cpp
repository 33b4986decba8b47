// Reading a response's status line: whether a line is one, and what its code asks the loader to do.
#include "library/protocols/http/HTTP.h"

#include "base/Ascii.h"

#include <algorithm>

HTTPAction HTTP_actionFor(int status)
{
    static constexpr struct {
        int from, to;
        HTTPAction action;
    } table[] = {
        {100, 199, HTTPAction::Informational},
        {204, 204, HTTPAction::NoContent},
        {205, 205, HTTPAction::ResetContent},
        {206, 206, HTTPAction::PartialContent},
        {200, 299, HTTPAction::Success},
        {301, 303, HTTPAction::Redirect},
        {307, 307, HTTPAction::Redirect},
        {304, 304, HTTPAction::NotModified},
        {300, 399, HTTPAction::OtherRedirection},
        {401, 401, HTTPAction::Unauthorized},
        {407, 407, HTTPAction::ProxyUnauthorized},
        {408, 408, HTTPAction::RequestTimeout},
        {400, 599, HTTPAction::Error},
    };
    for (const auto &row : table)
        if (status >= row.from && status <= row.to)
            return row.action;
    return HTTPAction::Unknown;
}

bool HTTP_isStatusLine(std::string_view line, int *status)
{
    size_t blank = line.find_first_of(" \t");
    std::string_view version = line.substr(0, std::min<size_t>(blank, 20));
    if (blank == std::string_view::npos || version.size() < 7 || version.substr(0, 5) != "HTTP/" || version[6] != '.')
        return false;
    std::string_view rest = line.substr(blank);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    size_t digits = 0;
    bool negative = !rest.empty() && (rest.front() == '-' || rest.front() == '+');
    size_t start = negative ? 1 : 0;
    while (start + digits < rest.size() && isAsciiDigit(rest[start + digits]) && digits < 9)
        ++digits;
    if (digits == 0)
        return false;
    int value = 0;
    for (size_t i = 0; i < digits; ++i)
        value = value * 10 + (rest[start + i] - '0');
    *status = rest.front() == '-' ? -value : value;
    return true;
}
