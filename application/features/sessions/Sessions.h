/// The session file: the search strings, typed addresses, history stack and visited links carried from one run to
/// the next. Start-up restores it and the exit path saves it; only a run that restored it writes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Reads the session file, if one is chosen, into the history, the visited links and the recall lists.
void RestoreSession();
/// Writes the session file, if one is chosen and this run restored it. The file has mode 0600.
void SaveSession();

/// The file read at start and the file written at the end; empty when there is none.
std::string ZBSessionInputFile();
std::string ZBSessionOutputFile();

/// What a session holds, newest last in each list.
struct ZBSessionContent {
    std::vector<std::string> searches;
    std::vector<std::string> gotos;
    struct Entry {
        int line = 1;
        int link = 0;
        int level = 0;
        std::string address;
        std::string title;
    };
    std::vector<Entry> history;
    std::vector<Entry> visited;
};

/// The text of a session file: the newest `limit` of each list; every field on one line.
std::string ZBSessionText(const ZBSessionContent &content, int limit);
/// A session file's text read back, with its numbers bounded. Reading ends at the twelfth unknown line.
ZBSessionContent ZBParseSession(std::string_view text);
/// Whether a document belongs in a session: not a POST result and not a page the program generated.
bool ZBSessionKeeps(std::string_view address, bool posted);
