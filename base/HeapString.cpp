#include "base/HeapString.h"

HeapString::HeapString(std::string_view text) : text_(new char[text.size() + 1])
{
    text_[text.copy(text_.get(), text.size())] = '\0';
}

HeapString::HeapString(const HeapString &other)
{
    if (other)
        *this = HeapString(other.view());
}

void HTSACat(HeapString &holder, std::string_view text)
{
    if (!text.empty())
        HTSACopy(holder, std::string(holder.view()).append(text));
}
