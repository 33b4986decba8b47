#include "charsets/PageWriter.h"

#include "base/Ascii.h"
#include "charsets/ZBCharUtils.h"

PageWriter &PageWriter::markup(std::string_view html)
{
    page_ += html;
    return *this;
}

PageWriter &PageWriter::text(std::string_view text)
{
    page_ += ZBEntified(text, true);
    return *this;
}

PageWriter &PageWriter::attribute(std::string_view value)
{
    page_ += ZBAttributeEscaped(value);
    return *this;
}

PageWriter &PageWriter::address(std::string_view url)
{
    std::string safe;
    safe.reserve(url.size());
    for (char c : url) {
        auto byte = byteOf(c);
        if (byte <= ' ' || byte == 0x7F || c == '"') {
            static constexpr char hex[] = "0123456789ABCDEF";
            safe += '%';
            safe += hex[byte >> 4];
            safe += hex[byte & 15];
        } else {
            safe += c;
        }
    }
    return attribute(safe);
}

PageWriter &PageWriter::link(std::string_view url, std::string_view text)
{
    markup("<a href=\"");
    address(url);
    markup("\">");
    this->text(text);
    return markup("</a>");
}
