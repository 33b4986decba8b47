/// The tokenizer's ways of reading comments and quoted values as the program runs: what the settings chose until a
/// command switches one of them.
#pragma once

/// A double-quoted attribute value also ends at ">".
bool SGMLSoftDquotes();
/// A comment ends at its first ">".
bool SGMLHistoricalComments();
/// A comment ends at "-->" however many "--" it holds.
bool SGMLMinimalComments();

/// The switch commands; each returns the new value.
bool SGMLSwitchSoftDquotes();
bool SGMLSwitchHistoricalComments();
bool SGMLSwitchMinimalComments();
/// The settings take the values in force, before the configuration files are read again.
void SGMLSettleSwitches();
