/// The HTML regenerator: a structured stream that writes HTML source to an ordinary stream, with lines broken at a
/// set width at the best places; and the converter that wraps plain text in a PRE element of an HTML document.
#pragma once

#include "library/streams/HTFormat.h"

/// Writes the elements and text it is given as HTML into `target`, which it owns.
HTStructuredPtr HTMLGenerator(HTStreamPtr target);

/// The "plaintexttoHTML" converter: plain text into the sink as a preformatted HTML document.
HTStreamPtr PlainToHTML(const HTPresentation &presentation, HTParentAnchor *anchor, LoadOutcome &outcome,
                        HTStreamPtr &sink);
