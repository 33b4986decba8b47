/*
 * Collects a page in one string; the methods append to it and return the writer, so that calls can
 * be chained.
 */
#include "charsets/PageWriter.h"

#include "base/Ascii.h"
#include "base/ZBStrings.h"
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
    // `byteOf` keeps the comparison unsigned; bytes from 0x80 up could otherwise count as
    // controls.
    return attribute(ZBPercentEscaped(url, [](char c) { return byteOf(c) <= ' ' || byteOf(c) == 0x7F || c == '"'; }));
}

PageWriter &PageWriter::link(std::string_view url, std::string_view text)
{
    markup("<a href=\"");
    address(url);
    markup("\">");
    // The parameter hides the method of the same name, hence `this->`.
    this->text(text);
    return markup("</a>");
}
