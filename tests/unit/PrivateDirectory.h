/// A directory of the test program's own, so that programs running side by side never share a file.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path privateDir()
{
    static std::filesystem::path dir = [] {
        std::string name = (std::filesystem::temp_directory_path() / "zorbel-test-XXXXXX").string();
        return std::filesystem::path(mkdtemp(name.data()));
    }();
    return dir;
}
