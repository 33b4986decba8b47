/// What the features ask of the main loop above them. Declarations only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct FetchRequest;

/// Adds an address to the list of goto addresses, which also holds every address named on the command line.
void HTAddGotoURL(std::string_view address);
/// The goto addresses, newest first.
std::vector<std::string> ZBGotoURLs();
/// The cd command: asks for a directory and changes to it; in directory editing the request becomes its listing.
void ZBChangeDirectory(FetchRequest &request);
