/// The settings that only FTP reads. They are apart from the library's, so that the many files that include those do
/// not each set these lists up.
#pragma once

#include "base/HTList.h"

#include <string>

namespace setting {
/// Servers whose greeting holds one of these texts get RETR without first trying SIZE.
inline HTList<std::string> broken_ftp_retr;
/// Servers whose greeting holds one of these texts are never sent EPSV.
inline HTList<std::string> broken_ftp_epsv;
} // namespace setting
