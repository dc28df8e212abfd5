// SPDX-License-Identifier: GPL-3.0-or-later
#include "mount_info.h"
#include "volume_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using filelist::MountProbes;
using filelist::Volume;
using filelist::VolumesFromMountInfo;
using filelist::VolumeType;

// The menu texts and icons, written out here so that a wrong table in the code shows.
std::string SuffixOf(VolumeType type) {
    // Each enumerator returns its text; the "?" after the switch is reached only for a value
    // outside the five, and then matches no expected caption.
    switch (type) {
    case VolumeType::Removable:
        return "(ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸ)";
    case VolumeType::Fixed:
        return "(固定ﾃﾞｨｽｸ)";
    case VolumeType::Network:
        return "(ﾈｯﾄﾜｰｸ)";
    case VolumeType::Optical:
        return "(CD-ROM)";
    case VolumeType::RamDisk:
        return "(RAM ﾃﾞｨｽｸ)";
    }
    return "?";
}

// RamDisk shares the hard-disk icon with Fixed.
std::string IconOf(VolumeType type) {
    switch (type) {
    case VolumeType::Removable:
        return "drive-removable-media";
    case VolumeType::Fixed:
    case VolumeType::RamDisk:
        return "drive-harddisk";
    case VolumeType::Network:
        return "folder-remote";
    case VolumeType::Optical:
        return "media-optical";
    }
    return "?";
}

// One volume as one line, so that a failing list shows all of its items.
std::string Describe(const Volume& volume) {
    // Fields are joined with " | " so a mismatch shows point, caption and icon side by side.
    return volume.mountPoint + " | " + volume.caption + " | " + volume.iconName;
}

std::vector<std::string> Describe(const std::vector<Volume>& volumes) {
    std::vector<std::string> lines;
    for (const auto& volume : volumes)
        lines.push_back(Describe(volume));
    return lines;
}

// Just the mount points, for tests where only which items appear and their order matter.
std::vector<std::string> MountPoints(const std::vector<Volume>& volumes) {
    std::vector<std::string> points;
    for (const auto& volume : volumes)
        points.push_back(volume.mountPoint);
    return points;
}

// The machine behind a mount table: which devices carry the removable flag,
// which mount points are files, and which paths the code looked at.
struct FakeMachine {
    // Device numbers (major, minor) for which the removable-flag probe answers true.
    std::set<std::pair<unsigned, unsigned>> removableDevices;
    // Paths the second probe reports as files; any other path counts as a folder.
    std::set<std::string> files;
    // Each path passed to the second probe, in call order, repeats kept.
    std::vector<std::string> examinedPaths;
    // Each device number passed to the removable-flag probe, in call order.
    std::vector<std::pair<unsigned, unsigned>> askedDevices;

    // The lambdas capture this, so the probes must come from a FakeMachine that outlives the call,
    // not from a temporary. The first answers the removable flag by device number, the second
    // returns true unless the path is in files.
    MountProbes Probes() {
        return {[this](unsigned major, unsigned minor) {
                    askedDevices.emplace_back(major, minor);
                    return removableDevices.contains({major, minor});
                },
                [this](const std::string& path) {
                    examinedPaths.push_back(path);
                    return !files.contains(path);
                }};
    }
};

// A Debian desktop: system mounts, a second disk for /home, a stick whose
// label has a blank, an NFS share, a CD, a RAM disk, a snap and a container layer.
constexpr const char* kDesktop =
    "22 28 0:21 / /sys rw,nosuid,nodev,noexec,relatime shared:7 - sysfs sysfs rw\n"
    "23 28 0:22 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "24 28 0:5 / /dev rw,nosuid,relatime shared:2 - devtmpfs udev "
    "rw,size=8123456k,nr_inodes=2030864,mode=755,inode64\n"
    "25 24 0:23 / /dev/pts rw,nosuid,noexec,relatime shared:3 - devpts devpts "
    "rw,gid=5,mode=620,ptmxmode=000\n"
    "26 28 0:24 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs "
    "rw,size=1628000k,mode=755,inode64\n"
    "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro\n"
    "29 22 0:6 / /sys/kernel/security rw,nosuid,nodev,noexec,relatime shared:8 - securityfs "
    "securityfs rw\n"
    "30 24 0:25 / /dev/shm rw,nosuid,nodev shared:4 - tmpfs tmpfs rw,inode64\n"
    "31 26 0:26 / /run/lock rw,nosuid,nodev,noexec,relatime shared:6 - tmpfs tmpfs "
    "rw,size=5120k,inode64\n"
    "32 22 0:27 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:9 - cgroup2 cgroup2 "
    "rw,nsdelegate,memory_recursiveprot\n"
    "33 22 0:28 / /sys/fs/pstore rw,nosuid,nodev,noexec,relatime shared:10 - pstore pstore rw\n"
    "34 22 0:29 / /sys/fs/bpf rw,nosuid,nodev,noexec,relatime shared:11 - bpf bpf rw,mode=700\n"
    "35 23 0:30 / /proc/sys/fs/binfmt_misc rw,relatime shared:13 - autofs systemd-1 "
    "rw,fd=29,pgrp=1,timeout=0,minproto=5,maxproto=5,direct,pipe_ino=15017\n"
    "36 24 0:19 / /dev/mqueue rw,nosuid,nodev,noexec,relatime shared:14 - mqueue mqueue rw\n"
    "37 22 0:7 / /sys/kernel/debug rw,nosuid,nodev,noexec,relatime shared:15 - debugfs "
    "debugfs rw\n"
    "38 22 0:12 / /sys/kernel/tracing rw,nosuid,nodev,noexec,relatime shared:16 - tracefs "
    "tracefs rw\n"
    "39 24 0:31 / /dev/hugepages rw,relatime shared:17 - hugetlbfs hugetlbfs rw,pagesize=2M\n"
    "40 28 8:1 / /boot rw,relatime shared:30 - ext2 /dev/sda1 rw\n"
    "41 40 8:3 / /boot/efi rw,relatime shared:31 - vfat /dev/sda3 "
    "rw,fmask=0077,dmask=0077,codepage=437,iocharset=ascii,shortname=mixed,utf8\n"
    "42 28 8:17 / /home rw,relatime shared:32 - ext4 /dev/sdb1 rw\n"
    "43 28 0:35 / /tmp rw,nosuid,nodev shared:33 - tmpfs tmpfs rw,size=8140000k,inode64\n"
    "50 26 0:45 / /run/user/1000 rw,nosuid,nodev,relatime shared:400 - tmpfs tmpfs "
    "rw,size=1627996k,nr_inodes=406999,mode=700,uid=1000,gid=1000,inode64\n"
    "51 50 0:46 / /run/user/1000/gvfs rw,nosuid,nodev,relatime shared:420 - fuse.gvfsd-fuse "
    "gvfsd-fuse rw,user_id=1000,group_id=1000\n"
    "52 50 0:47 / /run/user/1000/doc rw,nosuid,nodev,relatime shared:430 - fuse.portal portal "
    "rw,user_id=1000,group_id=1000\n"
    "60 28 8:33 / /media/user/MY\\040STICK rw,nosuid,nodev,relatime shared:500 - vfat /dev/sdc1 "
    "rw,uid=1000,gid=1000,fmask=0022,dmask=0022,codepage=437,iocharset=ascii,shortname=mixed\n"
    "61 28 0:50 / /srv/share rw,relatime shared:510 - nfs4 fileserver:/export/share "
    "rw,vers=4.2,rsize=1048576,wsize=1048576,namlen=255,hard,proto=tcp,timeo=600,retrans=2\n"
    "62 28 11:0 / /mnt/cd ro,nosuid,nodev,relatime shared:520 - iso9660 /dev/sr0 "
    "ro,nojoliet,check=s,map=n,blocksize=2048,iocharset=utf8\n"
    "63 28 0:51 / /ramdisk rw,relatime shared:530 - tmpfs tmpfs rw,size=1048576k,inode64\n"
    "64 28 7:1 / /snap/core22/1122 ro,nodev,relatime shared:540 - squashfs /dev/loop1 "
    "ro,errors=continue,threads=single\n"
    "65 28 0:52 / /var/lib/docker/overlay2/3f0c/merged rw,relatime shared:550 - overlay overlay "
    "rw,lowerdir=/var/lib/docker/overlay2/l/ABC,upperdir=/var/lib/docker/overlay2/3f0c/diff\n"
    "66 42 0:53 / /home/user/remote rw,nosuid,nodev,relatime shared:560 - fuse.sshfs "
    "user@host:/home/user rw,user_id=1000,group_id=1000\n"
    "67 28 8:49 / /data rw,relatime shared:570 - ext4 /dev/sdd1 rw\n";

// The stick (8:33) is found by where it is mounted, the disk at /data (8:49) by its flag.
FakeMachine DesktopMachine() {
    // Devices 8:2 at /, 8:17 at /home, and 8:1 and 8:3 below /boot are not flagged and come out
    // fixed.
    FakeMachine machine;
    machine.removableDevices = {{8, 49}};
    return machine;
}

// Root comes first, then the home folder, which is no mount point itself but lies on the ext4 at
// /home, then every kept mount by path. Access keys &1 to &9 run out at /mnt/cd, so /ramdisk and
// /srv/share get none. The kernel folders, /run and the mounts below it, /tmp, the snap and the
// overlay layer are left out, and MY\040STICK is listed decoded.
TEST(VolumeList, DesktopListsRootHomeThenMountsInPathOrder) {
    FakeMachine machine = DesktopMachine();
    const auto volumes = VolumesFromMountInfo(kDesktop, "/home/user", machine.Probes());
    const std::vector<std::string> expected = {
        "/ | &1 / (固定ﾃﾞｨｽｸ) | drive-harddisk",
        "/home/user | &2 /home/user (固定ﾃﾞｨｽｸ) | drive-harddisk",
        "/boot | &3 /boot (固定ﾃﾞｨｽｸ) | drive-harddisk",
        "/boot/efi | &4 /boot/efi (固定ﾃﾞｨｽｸ) | drive-harddisk",
        "/data | &5 /data (ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸ) | drive-removable-media",
        "/home | &6 /home (固定ﾃﾞｨｽｸ) | drive-harddisk",
        "/home/user/remote | &7 /home/user/remote (ﾈｯﾄﾜｰｸ) | folder-remote",
        "/media/user/MY STICK | &8 /media/user/MY STICK (ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸ) | drive-removable-media",
        "/mnt/cd | &9 /mnt/cd (CD-ROM) | media-optical",
        "/ramdisk | /ramdisk (RAM ﾃﾞｨｽｸ) | drive-harddisk",
        "/srv/share | /srv/share (ﾈｯﾄﾜｰｸ) | folder-remote",
    };
    EXPECT_EQ(Describe(volumes), expected);
    // Types in the same order as expected; /data is removable by its flag alone, the stick by
    // lying below /media.
    const std::vector<VolumeType> types = {
        VolumeType::Fixed,     VolumeType::Fixed,   VolumeType::Fixed,   VolumeType::Fixed,
        VolumeType::Removable, VolumeType::Fixed,   VolumeType::Network, VolumeType::Removable,
        VolumeType::Optical,   VolumeType::RamDisk, VolumeType::Network};
    // ASSERT rather than EXPECT, so the loop below never indexes past the end.
    ASSERT_EQ(volumes.size(), types.size());
    for (std::size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(volumes[i].type, types[i]) << volumes[i].mountPoint;
}

// Mounts on anonymous devices (major 0) are expected to be classed without asking their flag, and
// no mount here has a root other than "/", so no path is examined.
TEST(VolumeList, DesktopAsksFlagsOfBlockDevicesOnlyAndExaminesNoWholeMount) {
    FakeMachine machine = DesktopMachine();
    VolumesFromMountInfo(kDesktop, "/home/user", machine.Probes());
    for (const auto& [major, minor] : machine.askedDevices)
        EXPECT_NE(major, 0u) << "asked the removable flag of 0:" << minor;
    EXPECT_TRUE(machine.examinedPaths.empty());
}

// A docker container: an overlay root, the kernel's folders and files bound
// in from the host, and one bound project folder.
constexpr const char* kContainer =
    "600 500 0:80 / / rw,relatime master:1 - overlay overlay "
    "rw,lowerdir=/var/lib/docker/overlay2/l/ABC:/var/lib/docker/overlay2/l/DEF,"
    "upperdir=/var/lib/docker/overlay2/9a1/diff,workdir=/var/lib/docker/overlay2/9a1/work\n"
    "601 600 0:83 / /proc rw,nosuid,nodev,noexec,relatime - proc proc rw\n"
    "602 600 0:84 / /dev rw,nosuid - tmpfs tmpfs rw,size=65536k,mode=755,inode64\n"
    "603 602 0:85 / /dev/pts rw,nosuid,noexec,relatime - devpts devpts "
    "rw,gid=5,mode=620,ptmxmode=666\n"
    "604 600 0:86 / /sys ro,nosuid,nodev,noexec,relatime - sysfs sysfs ro\n"
    "605 604 0:28 / /sys/fs/cgroup ro,nosuid,nodev,noexec,relatime - cgroup2 cgroup "
    "rw,nsdelegate,memory_recursiveprot\n"
    "606 602 0:82 / /dev/mqueue rw,nosuid,nodev,noexec,relatime - mqueue mqueue rw\n"
    "607 602 0:87 / /dev/shm rw,nosuid,nodev,noexec,relatime - tmpfs shm rw,size=65536k\n"
    "608 600 254:1 /var/lib/docker/containers/0123/resolv.conf /etc/resolv.conf rw,relatime - "
    "ext4 /dev/vda1 rw,discard\n"
    "609 600 254:1 /var/lib/docker/containers/0123/hostname /etc/hostname rw,relatime - ext4 "
    "/dev/vda1 rw,discard\n"
    "610 600 254:1 /var/lib/docker/containers/0123/hosts /etc/hosts rw,relatime - ext4 "
    "/dev/vda1 rw,discard\n"
    "611 600 254:1 /home/user/project /work rw,relatime - ext4 /dev/vda1 rw,discard\n"
    "612 601 0:83 /bus /proc/bus ro,nosuid,nodev,noexec,relatime - proc proc rw\n"
    "613 601 0:84 /null /proc/kcore rw,nosuid - tmpfs tmpfs rw,size=65536k,mode=755\n";

// /proc/kcore is listed as a file too, but lying below /proc it is left out before any check, so
// only the four bind mounts of 254:1 are examined. The three files bound into /etc are left out,
// the folder at /work is kept as fixed, and home /root lies on the overlay root.
TEST(VolumeList, ContainerListsRootHomeAndBoundFoldersButNoBoundFiles) {
    FakeMachine machine;
    machine.files = {"/etc/resolv.conf", "/etc/hostname", "/etc/hosts", "/proc/kcore"};
    const auto volumes = VolumesFromMountInfo(kContainer, "/root", machine.Probes());
    const std::vector<std::string> expected = {
        "/ | &1 / (固定ﾃﾞｨｽｸ) | drive-harddisk",
        "/root | &2 /root (固定ﾃﾞｨｽｸ) | drive-harddisk",
        "/work | &3 /work (固定ﾃﾞｨｽｸ) | drive-harddisk",
    };
    EXPECT_EQ(Describe(volumes), expected);
    // The set drops repeats and order, so only which paths were checked counts.
    const std::set<std::string> examined(machine.examinedPaths.begin(),
                                         machine.examinedPaths.end());
    const std::set<std::string> bindMounts = {"/etc/resolv.conf", "/etc/hostname", "/etc/hosts",
                                              "/work"};
    EXPECT_EQ(examined, bindMounts);
}

// One mount line on the folder `point` (written escaped, as the kernel does).
std::string MountLine(const std::string& device, const std::string& root, const std::string& point,
                      const std::string& fsType) {
    // Fields follow the mountinfo layout: ids 36 and 28, major:minor, the root inside the file
    // system, the mount point, options, one optional field, the '-' separator, the type, the
    // source and its options.
    return "36 28 " + device + " " + root + " " + point + " rw,relatime shared:40 - " + fsType +
           " source rw\n";
}

// The root line each generated table starts with: ext4 on 8:2 at /.
constexpr const char* kRootLine = "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n";

struct TypeCase {
    const char* name;
    const char* device;
    const char* root;
    const char* point;
    const char* fsType;
    std::optional<VolumeType> type; // nothing: left out
};

// The file system type beats the place, so nfs or iso9660 below /mnt stay network and optical, and
// iso9660 beats a removable flag. /media, /run/media and /mnt with anything below are removable,
// but only at a '/' boundary, so /mntx and /media2 stay fixed. tmpfs and ramfs are RAM disks
// unless at or below /run, /tmp, /dev/shm or /sys. The kernel and helper types are left out
// anywhere, and so is a root other than "/" that names a file.
TEST(VolumeList, TypeOfEachMount) {
    constexpr auto Fixed = VolumeType::Fixed;
    constexpr auto Removable = VolumeType::Removable;
    constexpr auto Network = VolumeType::Network;
    constexpr auto Optical = VolumeType::Optical;
    constexpr auto RamDisk = VolumeType::RamDisk;
    const TypeCase cases[] = {
        {"ext4 disk", "8:17", "/", "/srv/data", "ext4", Fixed},
        {"xfs disk", "8:17", "/", "/srv/data", "xfs", Fixed},
        {"btrfs subvolume", "0:40", "/@data", "/data", "btrfs", Fixed},
        {"vfat boot partition", "8:3", "/", "/boot/efi", "vfat", Fixed},
        {"flagged device anywhere", "8:33", "/", "/data", "ext4", Removable},
        {"flagged partition of a flagged disk", "8:34", "/", "/srv/stick", "vfat", Removable},
        {"below /media", "8:17", "/", "/media/user/DISK", "ext4", Removable},
        {"below /run/media", "8:17", "/", "/run/media/user/DISK", "exfat", Removable},
        {"below /mnt", "8:17", "/", "/mnt/usb", "ext4", Removable},
        {"/mnt itself", "8:17", "/", "/mnt", "ext4", Removable},
        {"a name only starting with /mnt", "8:17", "/", "/mntx", "ext4", Fixed},
        {"a name only starting with /media", "8:17", "/", "/media2/x", "ext4", Fixed},
        {"nfs", "0:50", "/", "/srv/nfs", "nfs", Network},
        {"nfs4", "0:50", "/", "/srv/nfs", "nfs4", Network},
        {"cifs", "0:50", "/", "/srv/win", "cifs", Network},
        {"smb3", "0:50", "/", "/srv/win", "smb3", Network},
        {"9p", "0:50", "/", "/srv/host", "9p", Network},
        {"sshfs", "0:50", "/", "/srv/ssh", "fuse.sshfs", Network},
        {"nfs below /mnt: the type wins", "0:50", "/", "/mnt/nas", "nfs", Network},
        {"iso9660 below /mnt: the type wins", "11:0", "/", "/mnt/cd", "iso9660", Optical},
        {"udf below /media", "11:0", "/", "/media/user/DVD", "udf", Optical},
        {"iso9660 on a flagged device", "8:33", "/", "/srv/cd", "iso9660", Optical},
        {"disc image on a loop device", "7:0", "/", "/srv/image", "iso9660", Optical},
        {"tmpfs RAM disk", "0:51", "/", "/ramdisk", "tmpfs", RamDisk},
        {"ramfs RAM disk", "0:51", "/", "/scratch", "ramfs", RamDisk},
        {"tmpfs below /mnt: memory is not removable", "0:51", "/", "/mnt/ram", "tmpfs", RamDisk},
        {"tmpfs in a folder only starting with /run", "0:51", "/", "/runner", "tmpfs", RamDisk},
        {"tmpfs /run", "0:51", "/", "/run", "tmpfs", std::nullopt},
        {"tmpfs below /run", "0:51", "/", "/run/user/1000", "tmpfs", std::nullopt},
        {"ramfs below /run", "0:51", "/", "/run/credentials/x.service", "ramfs", std::nullopt},
        {"tmpfs /tmp", "0:51", "/", "/tmp", "tmpfs", std::nullopt},
        {"tmpfs below /tmp", "0:51", "/", "/tmp/build", "tmpfs", std::nullopt},
        {"tmpfs /dev/shm", "0:51", "/", "/dev/shm", "tmpfs", std::nullopt},
        {"tmpfs below /sys", "0:51", "/", "/sys/fs/cgroup", "tmpfs", std::nullopt},
        {"a disk below /sys", "8:17", "/", "/sys/x", "ext4", std::nullopt},
        {"a disk below /proc", "8:17", "/", "/proc/x", "ext4", std::nullopt},
        {"a disk below /dev", "8:17", "/", "/dev/x", "ext4", std::nullopt},
        {"proc elsewhere", "0:22", "/", "/srv/proc", "proc", std::nullopt},
        {"sysfs", "0:21", "/", "/srv/sys", "sysfs", std::nullopt},
        {"devtmpfs", "0:5", "/", "/srv/dev", "devtmpfs", std::nullopt},
        {"devpts", "0:23", "/", "/srv/pts", "devpts", std::nullopt},
        {"cgroup", "0:27", "/", "/srv/cg", "cgroup", std::nullopt},
        {"cgroup2", "0:27", "/", "/srv/cg", "cgroup2", std::nullopt},
        {"securityfs", "0:6", "/", "/srv/sec", "securityfs", std::nullopt},
        {"debugfs", "0:7", "/", "/srv/debug", "debugfs", std::nullopt},
        {"tracefs", "0:12", "/", "/srv/trace", "tracefs", std::nullopt},
        {"mqueue", "0:19", "/", "/srv/mq", "mqueue", std::nullopt},
        {"overlay layer", "0:52", "/", "/var/lib/docker/overlay2/3f0c/merged", "overlay",
         std::nullopt},
        {"squashfs snap", "7:1", "/", "/snap/core22/1122", "squashfs", std::nullopt},
        {"autofs placeholder", "0:30", "/", "/srv/auto", "autofs", std::nullopt},
        {"desktop's virtual files", "0:46", "/", "/srv/gvfs", "fuse.gvfsd-fuse", std::nullopt},
        {"bound folder", "8:17", "/srv/data/nc", "/nc", "ext4", Fixed},
        {"bound file", "8:17", "/srv/data/nc/O0001.NC", "/nc-file", "ext4", std::nullopt},
        {"bound file of a RAM disk", "0:51", "/notes.txt", "/nc-file", "tmpfs", std::nullopt},
    };
    // Each case builds its own machine and table, so no probe record carries over to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMachine machine;
        // 8:33 and 8:34 are flagged; 8:17 is not, so its removable results come from the place
        // alone.
        machine.removableDevices = {{8, 33}, {8, 34}};
        // Only the two bound-file cases mount at /nc-file, so only they are seen as files.
        machine.files = {"/nc-file"};
        const std::string table = kRootLine + MountLine(c.device, c.root, c.point, c.fsType);
        // An empty home adds no home item, so the second item, if any, is the case's own mount.
        const auto volumes = VolumesFromMountInfo(table, "", machine.Probes());
        if (!c.type) {
            // A left-out mount must leave the root as the only item.
            EXPECT_EQ(MountPoints(volumes), std::vector<std::string>{"/"});
            continue;
        }
        // ASSERT so volumes[1] below is in range.
        ASSERT_EQ(volumes.size(), 2u);
        EXPECT_EQ(volumes[1].mountPoint, c.point);
        EXPECT_EQ(volumes[1].type, *c.type);
        // Index 1 gets access key &2; the caption is key, point and the type's suffix, each
        // separated by a blank.
        EXPECT_EQ(volumes[1].caption, "&2 " + std::string(c.point) + " " + SuffixOf(*c.type));
        EXPECT_EQ(volumes[1].iconName, IconOf(*c.type));
    }
}

// Network mounts whose roots are not "/" are still not checked for being files, and their
// anonymous devices 0:50 and 0:53 are never asked for a flag; only the root's 8:2 is.
TEST(VolumeList, NetworkMountsAreNeverExamined) {
    FakeMachine machine;
    const std::string table = kRootLine + MountLine("0:50", "/export/sub", "/srv/nfs", "nfs") +
                              MountLine("0:53", "/home/user", "/srv/ssh", "fuse.sshfs");
    const auto volumes = VolumesFromMountInfo(table, "", machine.Probes());
    EXPECT_EQ(MountPoints(volumes), (std::vector<std::string>{"/", "/srv/nfs", "/srv/ssh"}));
    EXPECT_TRUE(machine.examinedPaths.empty());
    const std::vector<std::pair<unsigned, unsigned>> rootDeviceOnly = {{8, 2}};
    EXPECT_EQ(machine.askedDevices, rootDeviceOnly);
}

// points are added to the table in the order given; listed is the expected result, root included.
struct OrderCase {
    const char* name;
    std::vector<std::string> points; // in the order of the table
    std::vector<std::string> listed;
};

// A folder's mounts must follow it directly, as if '/' sorted lowest: '-' (0x2D) and a blank
// (0x20) lie below '/' (0x2F) as bytes, yet /mnt-old and /srv/a b come after the mounts below /mnt
// and /srv/a. Bytes compare as unsigned, so 'Z' comes before 'a' and E3 after both.
TEST(VolumeList, OrderIsFolderByFolder) {
    const OrderCase cases[] = {
        {"a folder's mounts follow it",
         {"/mnt-old", "/mnt/cd", "/mnt"},
         {"/", "/mnt", "/mnt/cd", "/mnt-old"}},
        {"a blank sorts after the separator",
         {"/srv/a\\040b", "/srv/a/x", "/srv/a"},
         {"/", "/srv/a", "/srv/a/x", "/srv/a b"}},
        {"bytes above 127 after ASCII",
         {"/srv/\xE3\x83\x87", "/srv/Z", "/srv/a"},
         {"/", "/srv/Z", "/srv/a", "/srv/\xE3\x83\x87"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string table = kRootLine;
        // Mounts are appended in the order given, which differs from the listed order, so the
        // sorting has to come from the code under test.
        for (const auto& point : c.points)
            table += MountLine("8:17", "/", point, "ext4");
        FakeMachine machine;
        EXPECT_EQ(MountPoints(VolumesFromMountInfo(table, "", machine.Probes())), c.listed);
    }
}

struct StackCase {
    const char* name;
    std::string table;
    std::vector<std::string> listed; // Describe() of each item
};

// When several lines share a mount point the later one decides: nfs over ext4 lists as network,
// ext4 over nfs as fixed, and an overlay over ext4 drops the folder altogether. At the root, a
// tmpfs over rootfs makes / a RAM disk, an overlay still counts as fixed and a flagged device as
// removable.
TEST(VolumeList, TopMostMountOfAFolderDecides) {
    const StackCase cases[] = {
        {"a share mounted over a disk folder",
         std::string(kRootLine) + MountLine("8:17", "/", "/srv/data", "ext4") +
             MountLine("0:50", "/", "/srv/data", "nfs"),
         {"/ | &1 / (固定ﾃﾞｨｽｸ) | drive-harddisk",
          "/srv/data | &2 /srv/data (ﾈｯﾄﾜｰｸ) | folder-remote"}},
        {"a disk mounted over a share",
         std::string(kRootLine) + MountLine("0:50", "/", "/srv/data", "nfs") +
             MountLine("8:17", "/", "/srv/data", "ext4"),
         {"/ | &1 / (固定ﾃﾞｨｽｸ) | drive-harddisk",
          "/srv/data | &2 /srv/data (固定ﾃﾞｨｽｸ) | drive-harddisk"}},
        {"an overlay over a disk hides it",
         std::string(kRootLine) + MountLine("8:17", "/", "/srv/data", "ext4") +
             MountLine("0:52", "/", "/srv/data", "overlay"),
         {"/ | &1 / (固定ﾃﾞｨｽｸ) | drive-harddisk"}},
        {"a live system's root",
         std::string("1 1 0:1 / / rw - rootfs rootfs rw\n") + MountLine("0:51", "/", "/", "tmpfs"),
         {"/ | &1 / (RAM ﾃﾞｨｽｸ) | drive-harddisk"}},
        {"an overlay root counts as fixed",
         std::string(kRootLine) + MountLine("0:80", "/", "/", "overlay"),
         {"/ | &1 / (固定ﾃﾞｨｽｸ) | drive-harddisk"}},
        {"a root on a flagged device",
         "28 1 8:33 / / rw,relatime shared:1 - ext4 /dev/sdc1 rw\n",
         {"/ | &1 / (ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸ) | drive-removable-media"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMachine machine;
        // Only 8:33 is flagged, which only the last case's root uses.
        machine.removableDevices = {{8, 33}};
        EXPECT_EQ(Describe(VolumesFromMountInfo(c.table, "", machine.Probes())), c.listed);
    }
}

// Root is expected first as a fixed volume even for an empty table, a line that is no mount, and a
// table holding only a RAM disk.
TEST(VolumeList, RootComesFirstEvenWhenTheTableLacksIt) {
    const char* const tables[] = {
        "",
        "garbage without fields\n",
        "63 28 0:51 / /ramdisk rw,relatime shared:530 - tmpfs tmpfs rw\n",
    };
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        FakeMachine machine;
        const auto volumes = VolumesFromMountInfo(table, "", machine.Probes());
        ASSERT_FALSE(volumes.empty());
        // Only the first item is checked; the RAM disk table may list more after it.
        EXPECT_EQ(Describe(volumes.front()), "/ | &1 / (固定ﾃﾞｨｽｸ) | drive-harddisk");
    }
}

struct HomeCase {
    const char* home;
    std::string second;                   // mount point of the second item
    std::optional<VolumeType> secondType; // nothing: home is not listed
};

// Home comes second, a trailing '/' dropped, with the type of the nearest kept mount holding it,
// matched at a '/' boundary: /mnt/cdrom lies on /, not on /mnt/cd. Inside left-out mounts such as
// /tmp or the gvfs folder, home takes the root's fixed type. For "/", "" or a relative path no
// home item is made, so /boot, the first mount by path, comes second.
TEST(VolumeList, HomeComesSecondWithTheTypeOfItsVolume) {
    const HomeCase cases[] = {
        {"/home/user", "/home/user", VolumeType::Fixed},
        {"/home/user/", "/home/user", VolumeType::Fixed},
        {"/home/user/remote/projects", "/home/user/remote/projects", VolumeType::Network},
        {"/media/user/MY STICK", "/media/user/MY STICK", VolumeType::Removable},
        {"/mnt/cdrom", "/mnt/cdrom", VolumeType::Fixed}, // on "/", not on "/mnt/cd"
        {"/mnt/cd/docs", "/mnt/cd/docs", VolumeType::Optical},
        {"/ramdisk/me", "/ramdisk/me", VolumeType::RamDisk},
        {"/tmp/me", "/tmp/me", VolumeType::Fixed},
        {"/run/user/1000/gvfs/x", "/run/user/1000/gvfs/x", VolumeType::Fixed},
        {"/", "/boot", std::nullopt},
        {"", "/boot", std::nullopt},
        {"relative/home", "/boot", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home);
        FakeMachine machine = DesktopMachine();
        const auto volumes = VolumesFromMountInfo(kDesktop, c.home, machine.Probes());
        // ASSERT so volumes[1] below is in range.
        ASSERT_GE(volumes.size(), 2u);
        EXPECT_EQ(volumes[0].mountPoint, "/");
        EXPECT_EQ(volumes[1].mountPoint, c.second);
        // Type and caption are checked only when home is listed.
        if (c.secondType) {
            EXPECT_EQ(volumes[1].type, *c.secondType);
            EXPECT_EQ(volumes[1].caption, "&2 " + c.second + " " + SuffixOf(*c.secondType));
        }
        const auto points = MountPoints(volumes);
        // No mount point may appear twice, so a home equal to a mount, such as the stick, or equal
        // to / is listed once.
        for (const auto& point : points)
            EXPECT_EQ(std::count(points.begin(), points.end(), point), 1) << point;
    }
}

// The '&' in the path is doubled in the caption so it shows as itself instead of marking an access
// key; lying below /media makes the type removable.
TEST(VolumeList, CaptionsKeepAmpersandsOfThePathVisible) {
    FakeMachine machine;
    const std::string table = kRootLine + MountLine("8:17", "/", "/media/user/Tom&Jerry", "vfat");
    const auto volumes = VolumesFromMountInfo(table, "", machine.Probes());
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[1].mountPoint, "/media/user/Tom&Jerry");
    EXPECT_EQ(volumes[1].caption, "&2 /media/user/Tom&&Jerry (ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸ)");
}

// VolumeCaption(index, point, type): indexes 0 to 8 get keys &1 to &9, and from 9 on there is
// none.
TEST(VolumeList, OnlyTheFirstNineGetAccessKeys) {
    EXPECT_EQ(filelist::VolumeCaption(0, "/", VolumeType::Fixed), "&1 / (固定ﾃﾞｨｽｸ)");
    EXPECT_EQ(filelist::VolumeCaption(8, "/srv/x", VolumeType::Optical), "&9 /srv/x (CD-ROM)");
    EXPECT_EQ(filelist::VolumeCaption(9, "/srv/y", VolumeType::RamDisk), "/srv/y (RAM ﾃﾞｨｽｸ)");
    EXPECT_EQ(filelist::VolumeCaption(42, "/srv/z", VolumeType::Network), "/srv/z (ﾈｯﾄﾜｰｸ)");
}

struct DecodeCase {
    const char* field;
    const char* decoded;
};

// Only a backslash followed by three octal digits worth at most 255 decodes to a byte; shorter,
// non-octal or too large escapes stay as written, \777 being 511. Decoding runs in one pass, so
// \134040 gives a backslash followed by the plain text 040. Bytes above 127 pass through
// unchanged.
TEST(MountInfo, DecodesTheKernelsOctalEscapes) {
    const DecodeCase cases[] = {
        {"/media/user/MY\\040STICK", "/media/user/MY STICK"},
        {"/a\\011b", "/a\tb"},
        {"/a\\012b", "/a\nb"},
        {"/a\\134b", "/a\\b"},
        {"/a\\134040", "/a\\040"}, // a decoded backslash starts no second escape
        {"\\040\\040", "  "},
        {"/a\\04", "/a\\04"}, // cut short at the end
        {"/a\\0", "/a\\0"},
        {"/a\\", "/a\\"},
        {"/a\\08x", "/a\\08x"}, // 8 is no octal digit
        {"/a\\777", "/a\\777"}, // more than a byte
        {"/\xE3\x83\x87\\040", "/\xE3\x83\x87 "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filelist::DecodeMountField(c.field), c.decoded) << c.field;
}

// Optional fields such as shared:500 and master:3 may come in any number before the '-' separator;
// the type and source are the two fields after it. Escapes in the mount point are decoded, the
// doubled blanks of the third line leave an empty type, and the last line needs no final newline
// and has a major above 255.
TEST(MountInfo, ParsesEveryFieldAroundTheOptionalOnes) {
    const std::string text =
        "60 28 8:33 /sub /media/user/MY\\040STICK rw,nosuid shared:500 master:3 - vfat "
        "/dev/sdc1 rw,uid=1000\n"
        "61 28 0:50 / /srv/a\\012b rw - nfs4 server:/export rw\n"
        "62 28 0:51 / /srv/empty-source rw -  tmpfs  rw\n"
        "63 28 259:1 / /srv/nvme rw - ext4 /dev/nvme0n1p1 rw";
    const auto entries = filelist::ParseMountInfo(text);
    // ASSERT so the indexes below stay in range.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].major, 8u);
    EXPECT_EQ(entries[0].minor, 33u);
    EXPECT_EQ(entries[0].root, "/sub");
    EXPECT_EQ(entries[0].mountPoint, "/media/user/MY STICK");
    EXPECT_EQ(entries[0].fsType, "vfat");
    EXPECT_EQ(entries[0].source, "/dev/sdc1");
    EXPECT_EQ(entries[1].mountPoint, "/srv/a\nb");
    EXPECT_EQ(entries[1].fsType, "nfs4");
    EXPECT_EQ(entries[1].source, "server:/export");
    EXPECT_EQ(entries[2].fsType, "");
    EXPECT_EQ(entries[3].major, 259u);
    EXPECT_EQ(entries[3].minor, 1u);
    EXPECT_EQ(entries[3].mountPoint, "/srv/nvme");
    EXPECT_EQ(entries[3].source, "/dev/nvme0n1p1");
}

// Each bad line sits between two good ones, so a count of 2 shows it is skipped without losing its
// neighbours.
TEST(MountInfo, SkipsLinesThatAreNoMount) {
    const char* const lines[] = {
        "",
        "garbage",
        "36 28 8:17 / /srv/x rw shared:1 ext4 /dev/sdb1 rw", // no separator
        "36 28 8:17 / /srv/x rw shared:1 -",                 // nothing after it
        "36 28 8:17 / /srv/x rw - ext4",                     // no source
        "36 28 817 / /srv/x rw - ext4 /dev/sdb1 rw",         // no device number
        "36 28 8:x / /srv/x rw - ext4 /dev/sdb1 rw",         // minor not a number
        "36 28 8:17 / srv/x rw - ext4 /dev/sdb1 rw",         // relative mount point
        "36 28 8:17 / rw - ext4 /dev/sdb1 rw",               // a field missing
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const std::string text =
            std::string(kRootLine) + line + "\n" + MountLine("8:18", "/", "/srv/y", "ext4");
        EXPECT_EQ(filelist::ParseMountInfo(text).size(), 2u);
    }
}

// Reads this machine's own mount table, whose content varies, so the test checks only that root
// comes first with key &1 and that nothing at or below /proc, /sys or /dev is listed.
TEST(MachineVolumes, RootFirstAndNoKernelFolders) {
    const auto volumes = filelist::MountedVolumes();
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front().mountPoint, "/");
    EXPECT_TRUE(volumes.front().caption.starts_with("&1 / ("));
    for (const auto& volume : volumes) {
        for (const std::string system : {"/proc", "/sys", "/dev"}) {
            // An exact match or a following '/', so a folder such as /devx does not count as
            // inside /dev.
            const bool inside =
                volume.mountPoint == system || volume.mountPoint.starts_with(system + "/");
            EXPECT_FALSE(inside) << volume.mountPoint;
        }
    }
}

TEST(MachineVolumes, AnUnknownBlockDeviceIsNotRemovable) {
    // 4095 and 1048575 are 2^12 - 1 and 2^20 - 1; for a device the machine does not know, the
    // probe is expected to answer false instead of failing.
    EXPECT_FALSE(filelist::IsRemovableBlockDevice(4095, 1048575));
}

} // namespace
