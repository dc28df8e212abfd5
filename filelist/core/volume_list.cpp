// SPDX-License-Identifier: GPL-3.0-or-later
#include "volume_list.h"

#include "mount_info.h"
#include "paths.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <utility>

namespace filelist {

namespace {

using namespace std::string_view_literals;

// Kernel and desktop plumbing, and the read-only layers of containers and
// snaps: nobody browses these as a volume.
constexpr std::array kPseudoTypes = {"autofs"sv,
                                     "binfmt_misc"sv,
                                     "bpf"sv,
                                     "cgroup"sv,
                                     "cgroup2"sv,
                                     "configfs"sv,
                                     "debugfs"sv,
                                     "devpts"sv,
                                     "devtmpfs"sv,
                                     "efivarfs"sv,
                                     "fuse.gvfsd-fuse"sv,
                                     "fuse.portal"sv,
                                     "fuse.lxcfs"sv,
                                     "fuse.snapfuse"sv,
                                     "fuse.squashfuse"sv,
                                     "fuse.fuse-overlayfs"sv,
                                     "fusectl"sv,
                                     "hugetlbfs"sv,
                                     "mqueue"sv,
                                     "nfsd"sv,
                                     "nsfs"sv,
                                     "overlay"sv,
                                     "proc"sv,
                                     "pstore"sv,
                                     "rpc_pipefs"sv,
                                     "securityfs"sv,
                                     "selinuxfs"sv,
                                     "squashfs"sv,
                                     "sysfs"sv,
                                     "tracefs"sv};
constexpr std::array kNetworkTypes = {"nfs"sv,  "nfs4"sv, "cifs"sv,
                                      "smb3"sv, "9p"sv,   "fuse.sshfs"sv};
constexpr std::array kOpticalTypes = {"iso9660"sv, "udf"sv};
constexpr std::array kMemoryTypes = {"tmpfs"sv, "ramfs"sv};
// Checked before the network types, so a mount anywhere under these folders is never listed,
// whatever its file system.
constexpr std::array kSystemFolders = {"/proc"sv, "/sys"sv, "/dev"sv};
// Memory file systems here hold the system's runtime state, not the user's files.
constexpr std::array kRuntimeFolders = {"/run"sv, "/dev"sv, "/sys"sv, "/proc"sv, "/tmp"sv};
// A test on the path alone: a fixed disk mounted at "/mnt/data" counts as removable unless an
// earlier rule in TypeOf decides first.
constexpr std::array kRemovableFolders = {"/media"sv, "/run/media"sv, "/mnt"sv};

template <std::size_t N>
bool IsOneOf(std::string_view value, const std::array<std::string_view, N>& values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// True when `path` is `folder` or inside it: "/mnt/cd" is in "/mnt", "/mntx" is not.
bool IsAtOrBelow(std::string_view path, std::string_view folder) {
    // Every absolute path lies below "/". Without this case the general test would want a '/'
    // after the root's single byte and reject "/home".
    if (folder == "/") return path.starts_with('/');
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

template <std::size_t N>
bool IsAtOrBelowAny(std::string_view path, const std::array<std::string_view, N>& folders) {
    return std::any_of(folders.begin(), folders.end(),
                       [path](std::string_view folder) { return IsAtOrBelow(path, folder); });
}

bool IsRemovable(const MountEntry& mount, const MountProbes& probes) {
    // Major 0 marks a mount without a block device, so the sysfs probe is asked only for real
    // devices. The folder test below still applies to those.
    const bool blockDevice = mount.major != 0;
    return (blockDevice && probes.isRemovableDevice(mount.major, mount.minor)) ||
           IsAtOrBelowAny(mount.mountPoint, kRemovableFolders);
}

// The type of a mount, or nothing when it is left out of the menu.
std::optional<VolumeType> TypeOf(const MountEntry& mount, const MountProbes& probes) {
    const std::string_view point = mount.mountPoint;
    if (IsOneOf(mount.fsType, kPseudoTypes) || IsAtOrBelowAny(point, kSystemFolders))
        return std::nullopt;
    // Returned before either probe, so TypeOf never asks isFolder or the removable flag about a
    // network mount.
    if (IsOneOf(mount.fsType, kNetworkTypes)) return VolumeType::Network;
    const bool memory = IsOneOf(mount.fsType, kMemoryTypes);
    // A tmpfs at /tmp or /run/user is left out. Elsewhere a memory mount goes on to the bind mount
    // test and then becomes a RAM disk.
    if (memory && IsAtOrBelowAny(point, kRuntimeFolders)) return std::nullopt;
    const bool bindMount = mount.root != "/";
    // A mount whose root is not "/" may mount a single file, which isFolder rules out. Mounts of a
    // whole file system skip the probe.
    if (bindMount && !probes.isFolder(mount.mountPoint)) return std::nullopt;
    // Optical comes before removable, so an iso9660 under /media is a CD-ROM. The memory test
    // likewise comes before removable, so a tmpfs on "/mnt/ram" is a RAM disk.
    if (IsOneOf(mount.fsType, kOpticalTypes)) return VolumeType::Optical;
    if (memory) return VolumeType::RamDisk;
    if (IsRemovable(mount, probes)) return VolumeType::Removable;
    return VolumeType::Fixed;
}

// "/" ranks below every other byte, so a folder's mounts follow it directly.
int PathRank(char c) {
    // -1 sorts '/' below every byte, even bytes above 0x7F, which unsigned char keeps positive.
    // Thus "/mnt/cd" < "/mnt-old", since -1 ranks under '-'.
    return c == '/' ? -1 : static_cast<unsigned char>(c);
}

struct PathOrder {
    bool operator()(const std::string& a, const std::string& b) const {
        // A path that is a prefix of another sorts first: "/mnt" comes before "/mnt/cd".
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return PathRank(x) < PathRank(y); });
    }
};

using TopMounts = std::map<std::string, MountEntry, PathOrder>;

// A later mount on the same folder hides the earlier one.
TopMounts TopMountsOf(std::vector<MountEntry> entries) {
    TopMounts mounts;
    for (auto& entry : entries)
        mounts.insert_or_assign(entry.mountPoint, std::move(entry));
    return mounts;
}

// The mount holding `folder`: the one with the longest mount point at or above it.
const MountEntry* MountHolding(const TopMounts& mounts, const std::string& folder) {
    const MountEntry* holding = nullptr;
    for (const auto& [point, mount] : mounts) {
        // A candidate replaces the current one only when its mount point is strictly longer. For
        // the folder "/home/ann" with mounts "/" and "/home", "/home" ends up holding it. The
        // length test also comes first, so IsAtOrBelow runs only for longer candidates.
        const bool longer = holding == nullptr || point.size() > holding->mountPoint.size();
        if (longer && IsAtOrBelow(folder, point)) holding = &mount;
    }
    return holding;
}

VolumeType TypeOfFolder(const TopMounts& mounts, const std::string& folder,
                        const MountProbes& probes) {
    const MountEntry* mount = MountHolding(mounts, folder);
    // No mount holds the folder when the table lacks "/", for example when the text is empty; the
    // item is then fixed.
    if (mount == nullptr) return VolumeType::Fixed;
    // A holding mount that TypeOf leaves out, such as an overlay root or a tmpfs on /tmp, still
    // gives a menu item, counted as fixed.
    return TypeOf(*mount, probes).value_or(VolumeType::Fixed);
}

struct TypeLook {
    std::string_view suffix;
    std::string_view icon;
};

// The menu suffix and the icon theme name of each type. Fixed, and any value outside the enum,
// take the fallback after the switch.
TypeLook LookOf(VolumeType type) {
    switch (type) {
    case VolumeType::Removable:
        return {"(ﾘﾑｰﾊﾞﾌﾞﾙﾃﾞｨｽｸ)", "drive-removable-media"};
    case VolumeType::Network:
        return {"(ﾈｯﾄﾜｰｸ)", "folder-remote"};
    case VolumeType::Optical:
        return {"(CD-ROM)", "media-optical"};
    case VolumeType::RamDisk:
        return {"(RAM ﾃﾞｨｽｸ)", "drive-harddisk"};
    case VolumeType::Fixed:
        break;
    }
    return {"(固定ﾃﾞｨｽｸ)", "drive-harddisk"};
}

std::string ReadText(const char* path) {
    // Reads to the end of the stream rather than by file size, since /proc files report size 0.
    // When the file cannot be opened, streaming its null buffer fails and the text is empty: then
    // only "/" and the home folder are listed, both fixed.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A sysfs flag file: its first character is "1" or "0".
std::optional<bool> ReadFlag(const std::string& path) {
    std::ifstream file(path);
    char flag = 0;
    // operator>> skips leading white space and reads one character. An empty or missing file gives
    // nothing, and any character but '1' counts as false.
    if (!(file >> flag)) return std::nullopt;
    return flag == '1';
}

bool IsFolderPath(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder. A failing stat counts
    // as not a folder, which leaves the bind mount out.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string VolumeCaption(std::size_t position, const std::string& mountPoint, VolumeType type) {
    // Only nine digits serve as access keys: position 0 gets "&1 ", position 8 gets "&9 ", and
    // items from position 9 on get no prefix.
    constexpr std::size_t accessKeys = 9;
    std::string caption;
    if (position < accessKeys) caption = "&" + std::to_string(position + 1) + " ";
    // A single "&" in a folder name would be taken for an access key.
    for (const char c : mountPoint) {
        caption += c;
        // "/mnt/a&b" becomes "/mnt/a&&b", which the menu shows as one "&".
        if (c == '&') caption += '&';
    }
    caption += ' ';
    caption += LookOf(type).suffix;
    return caption;
}

std::string VolumeIconName(VolumeType type) {
    return std::string(LookOf(type).icon);
}

std::vector<Volume> VolumesFromMountInfo(std::string_view mountInfo, const std::string& home,
                                         const MountProbes& probes) {
    // The table is parsed once; each mount point keeps its top mount, in PathOrder.
    const TopMounts mounts = TopMountsOf(ParseMountInfo(mountInfo));
    std::vector<std::pair<std::string, VolumeType>> items;
    // "/" is always first, typed by whatever mount holds it, or fixed when none does.
    items.emplace_back("/", TypeOfFolder(mounts, "/", probes));
    const std::string homeFolder = platform::WithoutTrailingSeparator(home);
    // An empty or relative home adds no item, and neither does "/", which is already listed.
    if (homeFolder.starts_with('/') && homeFolder != "/")
        items.emplace_back(homeFolder, TypeOfFolder(mounts, homeFolder, probes));
    for (const auto& [point, mount] : mounts) {
        // Both were listed above with the type of their holding mount, so their own entries are
        // not repeated. A home that is itself a mount point that TypeOf leaves out still shows, as
        // fixed.
        if (point == "/" || point == homeFolder) continue;
        if (const auto type = TypeOf(mount, probes)) items.emplace_back(point, *type);
    }
    std::vector<Volume> volumes;
    for (auto& [point, type] : items) {
        // volumes.size() is the item's position, so access keys follow the final order: "/" gets
        // "&1".
        std::string caption = VolumeCaption(volumes.size(), point, type);
        volumes.push_back({std::move(point), type, std::move(caption), VolumeIconName(type)});
    }
    return volumes;
}

bool IsRemovableBlockDevice(unsigned major, unsigned minor) {
    const std::string device =
        "/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor);
    // The path goes through the symbolic link in /sys/dev/block, so ".." below is resolved from
    // the device's real folder, that of the disk for a partition.
    if (const auto flag = ReadFlag(device + "/removable")) return *flag;
    // A partition has no flag of its own; its disk is the folder above it.
    return ReadFlag(device + "/../removable").value_or(false);
}

std::vector<Volume> MountedVolumes() {
    const char* home = std::getenv("HOME");
    const MountProbes probes{IsRemovableBlockDevice, IsFolderPath};
    // An unset HOME passes "", which leaves the home item out.
    return VolumesFromMountInfo(ReadText("/proc/self/mountinfo"), home != nullptr ? home : "",
                                probes);
}

} // namespace filelist
