/// The plain-text presenter.
#pragma once

#include "library/streams/HTFormat.h"

#include <memory>
#include <string_view>

/// Shows plain text (and sources) in the text model.
HTStreamPtr HTPlain_new(const HTPresentation &record, HTParentAnchor *anchor, LoadOutcome &outcome, HTStreamPtr &sink);

/// Where the presenter puts the text: a new document of the text model in the program.
class HTPlainOutput {
public:
    virtual ~HTPlainOutput() = default;
    virtual void addChar(char c) = 0;
    virtual void addString(std::string_view text) = 0;
};

/// The presenter writing into `output`.
HTStreamPtr HTPlain_newWithOutput(std::unique_ptr<HTPlainOutput> output);
