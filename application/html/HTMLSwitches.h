/// The HTML stream's choices that change while the program runs: the centring of tables and the images' links and
/// labels as commands have switched them, and the reading of a document for its image maps alone.
#pragma once

/// A table with ALIGN=CENTER is set at the left: the setting no_table_center until the CENTER command switches it.
bool HTML_tableCentringOff();
/// The CENTER command; returns the new value.
bool HTML_switchTableCentring();

/// The image and inline toggles, which switch what `HTML_linksForAllImages` and `HTML_pseudoAltsForInlines`
/// (application/document/Host.h) give; each returns the new value.
bool HTML_switchLinksForAllImages();
bool HTML_switchPseudoAltsForInlines();

/// The settings take the values in force, before they are shown, saved or read again.
void HTML_settleSwitches();

/// Only image maps are read from documents (the rest is skipped): true while a document is read for its maps.
bool HTML_mapsOnly();
/// Starts (true) or ends reading documents for their maps alone.
void HTML_setMapsOnly(bool maps_only);
