// A small frame for laying text out and reading back what a dump shows.
#pragma once

#include "application/document/DocumentAnchors.h"
#include "application/document/GridText.h"
#include "application/document/Settings.h"
#include "library/address/HTAnchor.h"
#include "library/markup/HTStyle.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>

/// What `write` writes to a file.
template <class Write> std::string captured(Write write)
{
    // `open_memstream` brings `buffer` and `size` up to date when the stream is flushed or closed,
    // so they are read after `fclose` and not before.
    char *buffer = nullptr;
    size_t size = 0;
    std::FILE *file = open_memstream(&buffer, &size);
    write(file);
    std::fclose(file);
    std::string out(buffer, size);
    // The stream allocated the buffer with malloc and leaves it to the caller, so it is released
    // here once the string holds its own copy.
    std::free(buffer);
    return out;
}

/// Links lead where a test says.
class TestAnchors final : public DocumentAnchors {
public:
    // Keyed by the address of the child anchor. A child without an entry has no destination, which
    // differs from having an empty one.
    std::map<const HTChildAnchor *, std::string> destinations;
    std::map<const HTChildAnchor *, std::string> names;

    HText *document(HTParentAnchor *) override { return nullptr; }
    void setDocument(HTParentAnchor *, HText *) override {}
    std::string address(HTParentAnchor *) override { return "http://example.test/page"; }
    std::optional<std::string> postData(HTParentAnchor *) override { return std::nullopt; }
    bool isHead(HTParentAnchor *) override { return false; }
    bool hasBookmark(HTParentAnchor *) override { return false; }
    bool noCache(HTParentAnchor *) override { return false; }
    int textCharset(HTParentAnchor *, int) override { return -1; }
    void forgetCharsets(HTParentAnchor *) override {}
    void unlinkChildren(HTParentAnchor *) override {}
    bool release(HTParentAnchor *) override { return false; }
    std::optional<std::string> destination(HTChildAnchor *child) override
    {
        // `find` leaves the map as it is, where `operator[]` would insert an empty string and make
        // an unknown child look like one with a destination.
        auto found = destinations.find(child);
        return found == destinations.end() ? std::nullopt : std::optional(found->second);
    }
    std::string destinationDocument(HTChildAnchor *child) override
    {
        std::string address = destination(child).value_or("");
        return address.substr(0, address.find('#'));
    }
    std::string name(HTChildAnchor *child) override { return names.count(child) ? names[child] : ""; }
    bool isInternalLink(HTChildAnchor *) override { return false; }
    bool isServerSideImageMap(HTChildAnchor *) override { return false; }
};

/// Each test starts with a fresh document of `ZBcols` columns in a wrapping style.
class Layout : public testing::Test {
protected:
    TestAnchors anchors;
    HTStyle style;
    // A deque, because `emplace_back` leaves earlier elements where they are. Their addresses are
    // keys in `anchors` and are handed to the text, and a vector would move them as it grows.
    std::deque<HTChildAnchor> children;
    HText *text = nullptr;

    void SetUp() override
    {
        setDocumentAnchors(&anchors);
        ZBSetCols(20);
        setting::keypad_mode = 1;
        style.builtin_name = "test";
        style.word_wrap = true;
        style.free_format = true;
        style.alignment = HT_LEFT;
        text = HText_New(nullptr);
        // Tests change `style` after this call and expect the layout to follow, so the text must
        // be given the member itself.
        HText_setStyle(text, &style);
        HText_beginAppend(text);
    }

    // Settings are globals that outlive a test, hence the reset here. Tests that need a second
    // document call `TearDown` and `SetUp` themselves, and must then make their own settings again
    // afterwards. `style` and `children` are not cleared in between.
    void TearDown() override
    {
        HText_freeLoaded();
        setDocumentAnchors(nullptr);
        setting::keypad_mode = 0;
        setting::justify = false;
        setting::number_links_on_left = setting::number_fields_on_left = true;
        setting::unique_urls = false;
        setting::hiddenlinks = 1;
        ZBSetCols(80);
    }

    /// A link to `address` around `words`.
    void link(std::string_view words, std::string address)
    {
        HTChildAnchor *child = &children.emplace_back();
        // The destination is recorded before the anchor is begun, so that it can be found as soon
        // as the text asks for it.
        anchors.destinations[child] = std::move(address);
        HText_beginAnchor(text, false, child);
        HText_addString(text, words);
        HText_endAnchor(text, 0);
    }

    /// Ends the document and returns what a dump of it shows.
    std::string dump()
    {
        // The last line stays unfinished until the append ends, so call this after the last text
        // has been added, once for a document.
        HText_endAppend(text);
        return captured([](std::FILE *file) { HText_printToFile(ZBCurrentText(), file, false, false); });
    }
};
