/*
 * Checks that parsing mount-table text gives each mounted path once, in table order. Real file
 * systems such as ext4, overlay and exfat are kept. sysfs and cgroup2 entries, the one-field line,
 * the repeated "/" and the relative mount point are dropped. The \040 escape is decoded to a
 * space, and empty text gives no paths.
 */
#include "platform/vcl/DriveComboBox.h"

#include <gtest/gtest.h>

using vcl::TDriveComboBox;

TEST(DriveComboBox, MountTableGivesRealFileSystemsOnce)
{
    const std::string table = "/dev/nvme0n1p2 / ext4 rw,relatime 0 0\n"
                              "sysfs /sys sysfs rw 0 0\n"
                              "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                              "overlay /var/lib/docker/x overlay rw 0 0\n"
                              "/dev/sdc1 /media/My\\040Disk exfat rw 0 0\n"
                              "malformed-line\n"
                              "/dev/nvme0n1p2 / ext4 rw 0 0\n"
                              "none relative tmpfs rw 0 0\n";
    EXPECT_EQ(TDriveComboBox::ParseMountTable(table),
        (std::vector<std::string> { "/", "/var/lib/docker/x", "/media/My Disk" }));
    EXPECT_TRUE(TDriveComboBox::ParseMountTable("").empty());
}
