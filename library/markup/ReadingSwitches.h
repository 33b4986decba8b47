/// The tokenizer's ways of reading as the program runs: the comment and quote readings and the tag-soup rules, which
/// are what the settings chose until a command switches one of them, and the source view.
#pragma once

/// A double-quoted attribute value also ends at ">".
bool SGMLSoftDquotes();
/// A comment ends at its first ">".
bool SGMLHistoricalComments();
/// A comment ends at "-->" however many "--" it holds.
bool SGMLMinimalComments();
/// Non-zero: tags are matched by the tag-soup rules instead of the strict ones.
int SGMLTagsoup();

/// The switch commands; each returns the new value.
bool SGMLSwitchSoftDquotes();
bool SGMLSwitchHistoricalComments();
bool SGMLSwitchMinimalComments();
int SGMLSwitchTagsoup();
/// The settings take the values in force, before they are shown, saved or read again.
void SGMLSettleSwitches();

/// On while a document is parsed for the highlighted source view: the tokenizer writes the source with highlighting
/// elements instead of sending elements.
bool SGMLSourceView();
/// Turns the source view on or off; returns what it was.
bool SGMLSetSourceView(bool on);

/// The source view turned on or off until the end of the block.
class SGMLScopedSourceView {
public:
    explicit SGMLScopedSourceView(bool on) : was_(SGMLSetSourceView(on)) {}
    SGMLScopedSourceView(const SGMLScopedSourceView &) = delete;
    SGMLScopedSourceView &operator=(const SGMLScopedSourceView &) = delete;
    ~SGMLScopedSourceView() { SGMLSetSourceView(was_); }

private:
    bool was_;
};
