// The paths of the external programs.
#include "library/protocols/file/HTFile.h"

#include "base/HTString.h"

#include <array>
#include <utility>

// Program paths.

namespace {

constexpr int programSlots = 23;

std::array<HeapString, programSlots + 1> &programPaths()
{
    static std::array<HeapString, programSlots + 1> paths;
    static bool initialised = false;
    if (!std::exchange(initialised, true))
        HTInitProgramPaths();
    return paths;
}

} // namespace

int HTProgramPathSlot(std::string_view key)
{
    static constexpr std::pair<std::string_view, int> keys[] = {
        {"bzip2_path", ppBZIP2},
        {"chmod_path", ppCHMOD},
        {"compress_path", ppCOMPRESS},
        {"copy_path", ppCOPY},
        {"gzip_path", ppGZIP},
        {"inflate_path", ppINFLATE},
        {"install_path", ppINSTALL},
        {"mkdir_path", ppMKDIR},
        {"mv_path", ppMV},
        {"rlogin_path", ppRLOGIN},
        {"rm_path", ppRM},
        {"rmdir_path", ppRMDIR},
        {"tar_path", ppTAR},
        {"telnet_path", ppTELNET},
        {"tn3270_path", ppTN3270},
        {"touch_path", ppTOUCH},
        {"uncompress_path", ppUNCOMPRESS},
        {"unzip_path", ppUNZIP},
        {"uudecode_path", ppUUDECODE},
        {"zcat_path", ppZCAT},
        {"zip_path", ppZIP},
    };
    for (auto [name, slot] : keys)
        if (equalsNoCase(name, key))
            return slot;
    return 0;
}

const char *HTGetProgramPath(int slot)
{
    if (slot < 1 || slot > programSlots)
        return nullptr;
    const HeapString &path = programPaths()[slot];
    return path ? path.c_str() : nullptr;
}

void HTSetProgramPath(int slot, std::string_view path)
{
    if (slot < 1 || slot > programSlots)
        return;
    if (path.empty())
        programPaths()[slot].reset();
    else
        HTSACopy(programPaths()[slot], path);
}

void HTInitProgramPaths()
{
    static constexpr std::pair<int, const char *> defaults[] = {
        {ppBZIP2, "/usr/bin/bzip2"},
        {ppGZIP, "/usr/bin/gzip"},
        {ppINSTALL, "/usr/bin/install"},
        {ppMV, "/usr/bin/mv"},
        {ppRM, "/usr/bin/rm"},
        {ppTAR, "/usr/bin/tar"},
        {ppUNCOMPRESS, "/usr/bin/gunzip"},
        {ppZCAT, "/usr/bin/zcat"},
    };
    for (int slot = 1; slot <= programSlots; ++slot)
        HTSetProgramPath(slot, "");
    for (auto [slot, path] : defaults)
        HTSetProgramPath(slot, path);
}
