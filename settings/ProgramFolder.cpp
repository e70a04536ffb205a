/*
 * Resolves file names relative to the running executable's folder, turning backslashes into
 * forward slashes so paths in the definition's style work.
 */
#include "settings/ProgramFolder.h"

#include "platform/vcl/Application.h"

#include <algorithm>
#include <filesystem>

namespace settings {

std::string ProgramFolder()
{
    std::string folder = std::filesystem::path(vcl::Application()->ExeName()).parent_path().string();
    // Ensures the trailing '/' that ProgramFile appends to directly.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string ProgramFile(std::string_view relative)
{
    std::string path(relative);
    std::replace(path.begin(), path.end(), '\\', '/');
    return ProgramFolder() + path;
}

} // namespace settings
