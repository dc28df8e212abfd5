// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace platform {

// The size of a huge page: memory of this size and alignment costs one page
// fault instead of hundreds.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// A block of kHugePageBytes, aligned to its size and backed by one huge page
// where the system offers them (ordinary pages otherwise); throws
// std::bad_alloc. It is mapped from the system on its own, so that freeing it
// (FreeHugePage) gives the memory back at once rather than to the heap.
void* AllocateHugePage();
void FreeHugePage(void* block);

} // namespace platform
