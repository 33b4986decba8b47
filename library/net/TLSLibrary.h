/// The TLS libraries. The program loads them the first time a connection needs them rather than at every start,
/// where loading and relocating them cost most of a short run.
#pragma once

/// Loads the libraries the first time; null when they are there, else what kept them from loading, the same each call.
const char *HTTLSLibraryError();
