/// The plain-text presenter.
#pragma once

#include "library/streams/HTFormat.h"

/// Shows plain text (and sources) in the text model.
HTStreamPtr HTPlain_new(const HTPresentation &record, HTParentAnchor *anchor, HTStreamPtr &sink);
