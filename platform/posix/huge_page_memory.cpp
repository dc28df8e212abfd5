// SPDX-License-Identifier: GPL-3.0-or-later
#include "huge_page_memory.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace platform {

void* AllocateHugePage() {
    // Twice the size, then the parts before and after the aligned block go back.
    const std::size_t mapped = 2 * kHugePageBytes;
    void* memory =
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    if (aligned > start) ::munmap(memory, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + kHugePageBytes)
        ::munmap(reinterpret_cast<void*>(aligned + kHugePageBytes), end - aligned - kHugePageBytes);
    auto* block = reinterpret_cast<void*>(aligned);
    // Only advice: where it is refused, ordinary pages serve as well.
    ::madvise(block, kHugePageBytes, MADV_HUGEPAGE);
    return block;
}

void FreeHugePage(void* block) {
    if (block) ::munmap(block, kHugePageBytes);
}

} // namespace platform
