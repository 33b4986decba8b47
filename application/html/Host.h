/// What the HTML stream and the image-map page ask of the browser around them. Declarations only; the fetch
/// dispatcher and the main loop define them.
#pragma once

#include <string>
#include <string_view>

struct FetchRequest;

/// The checks that a requested address passes before it is fetched: its port, the restrictions on its scheme,
/// -localhost, -realm and -validate. Shows why and is false when it may not be fetched.
bool ZBRequestAllowed(const FetchRequest &request, std::string_view address);
/// The title of the link that led to the current request; empty when none.
std::string ZBrequested_title();
/// The start file: the setting startfile until the run starts from another address (each document of a batch run,
/// or the -homepage page in place of a start file that brought nothing).
std::string ZBStartFile();
