/// The batch modes that walk links: traversal, which writes each page reached from the start page to a file and asks
/// no questions, and crawl, which is traversal that writes the laid-out text. Start-up chooses them from the options;
/// a bookmark start leaves both, and a probe that must not ask questions runs in traversal for its one load. The
/// readers are inline, for the layout reads them for every character.
#pragma once

struct ZBRunModes {
    bool traversal = false; ///< -traversal: the links of the start page are walked and written to files
    bool crawl = false;     ///< -crawl: the walked pages are written as text and the screen never pauses
};

/// The run's modes, read-only.
extern const ZBRunModes &ZBRunMode;

inline bool ZBTraversal() { return ZBRunMode.traversal; }
inline bool ZBCrawl() { return ZBRunMode.crawl; }

void ZBSetTraversal(bool on);
void ZBSetCrawl(bool on);
