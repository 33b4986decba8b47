/// The ring of the most recent status-line messages, which the start-file report and the messages page show.
#pragma once

#include "application/terminal/Host.h"

#include <string>
#include <string_view>
#include <vector>

// `ZBStoreMessage` (application/terminal/Host.h): stores a copy, overwriting the oldest once the ring is full.
/// Stores a message, overwriting the oldest once the ring is full.
void ZBMessageRingAdd(std::string text);
/// A newline and every stored message, oldest first, each followed by a newline; empty when none was stored. It is
/// written to the terminal, so the controls of each message are made visible (`ZBVisibleControls`).
std::string ZBMessageRingText();
/// The HTML of the messages page: the stored messages newest first, numbered down to 1.
std::string ZBMessagesPageText();
/// The stored messages, oldest first.
std::vector<std::string> ZBStoredMessages();
