// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Names on disk are bytes, but a user types what a name shows. So a typed
// name that no entry of its folder has byte for byte, while exactly one entry
// shows it, means that entry: a folder named in CP932 is found by the
// characters it shows, and never gets a UTF-8 twin of the same look.

// The text a name or path shows, in UTF-8: the bytes themselves when they are
// valid UTF-8, else decoded as CP932, else each byte as a Latin-1 character.
std::string ShownText(std::string_view bytes);

// The entry of `folder` that the typed name means: the name itself when an
// entry has it byte for byte (or nothing shows it), else the one entry that
// shows it. Two entries that show it leave the name as typed.
std::string EntryNameFor(const std::string& folder, const std::string& typed);

// An absolute path with every part taken by EntryNameFor, from the root down.
std::string PathOnDisk(const std::string& path);

// A typed path resolved as ResolveTypedPath does, then taken by PathOnDisk:
// what every box that takes a path uses.
std::string TypedPathOnDisk(const std::string& typed, const std::string& currentDir,
                            const std::string& home);

} // namespace platform
