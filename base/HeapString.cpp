#include "base/HeapString.h"

#include "base/Trace.h"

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

void SettingString::assign(std::string_view text)
{
    auto *copy = new char[text.size() + 1];
    copy[text.copy(copy, text.size())] = '\0';
    reset();
    text_ = copy;
    owned_ = true;
}

void SettingString::reset()
{
    if (owned_)
        delete[] text_;
    text_ = nullptr;
    owned_ = false;
}

void HTSACat(SettingString &holder, std::string_view text)
{
    if (!text.empty())
        holder.assign(std::string(holder.view()).append(text));
}

void HTSABCopy(std::optional<HTByteString> &holder, const HTByteString *data)
{
    // The bytes themselves are not traced: a form's body may hold a password.
    const void *bytes = data ? data->data() : nullptr;
    ZB_TRACE_IF(TraceGroup::ByteStrings, "HTSABCopy(%p, %p, %d)\n", &holder, bytes, data ? data->size() : 0);
    if (data)
        holder = *data;
    else
        holder.reset();
}
