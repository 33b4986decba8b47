/// What the status line asks of the features above it. Declarations only.
#pragma once

#include <string_view>

/// Stores a copy of a message shown on the status line in the ring of recent messages.
void ZBStoreMessage(std::string_view text);
