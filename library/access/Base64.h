/// Base64 with the standard alphabet and '=' padding, for credentials.
#pragma once

#include <string>
#include <string_view>

/// The bytes in base64, without line breaks.
std::string HTBase64Encode(std::string_view bytes);
