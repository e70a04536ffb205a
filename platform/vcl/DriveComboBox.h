#pragma once

#include "platform/vcl/ComboBox.h"

#include <string>
#include <vector>

// A drop-down list of the places files live: on Linux the mounted file systems, by mount point
// ("/", "/home", "/media/usb"), read from the mount table. Kernel and pseudo file systems (proc,
// sysfs, cgroups, devpts, tmpfs ...) are left out. The mount point that holds the working
// directory is chosen at first.
namespace vcl {

class TDriveComboBox : public TCustomComboBox {
    VCL_DECLARE_CLASS(TDriveComboBox, TCustomComboBox)

    explicit TDriveComboBox(TComponent* owner);

    // The chosen mount point; empty when the list is empty.
    std::string Drive() const;
    // Chooses a listed mount point; another value changes nothing.
    void SetDrive(const std::string& mountPoint);

    // Reads the list again from the mount table (by default /proc/self/mounts; tests give a file).
    void BuildList();
    void SetMountTable(const std::string& path);

    // The mount points a mount table lists, in its order, without pseudo file systems and
    // duplicates. Octal escapes (\040 for a space) are decoded.
    static std::vector<std::string> ParseMountTable(const std::string& text);

private:
    std::string mountTable_ = "/proc/self/mounts";
};

} // namespace vcl
