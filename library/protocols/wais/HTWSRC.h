/// The parser of WAIS source descriptions.
#pragma once

#include "library/streams/HTFormat.h"

HTStreamPtr HTWSRCConvert(const HTPresentation &record, HTParentAnchor *anchor, HTStreamPtr &sink);
