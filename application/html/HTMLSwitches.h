/// The HTML stream's choices that change while the program runs: the centring of tables as the CENTER command has
/// switched it, and the reading of a document for its image maps alone.
#pragma once

/// A table with ALIGN=CENTER is set at the left: the setting no_table_center until the CENTER command switches it.
bool HTML_tableCentringOff();
/// The CENTER command; returns the new value.
bool HTML_switchTableCentring();
/// The setting takes the value in force, before the configuration files are read again.
void HTML_settleTableCentring();

/// Only image maps are read from documents (the rest is skipped): true while a document is read for its maps.
bool HTML_mapsOnly();
/// Starts (true) or ends reading documents for their maps alone.
void HTML_setMapsOnly(bool maps_only);
