// SPDX-License-Identifier: GPL-3.0-or-later
#include "huge_page_memory.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace platform {

void* AllocateHugePage() {
    void* memory = std::aligned_alloc(kHugePageBytes, kHugePageBytes);
    if (!memory) throw std::bad_alloc();
    // Only advice: where it is refused, ordinary pages serve as well.
    madvise(memory, kHugePageBytes, MADV_HUGEPAGE);
    return memory;
}

} // namespace platform
