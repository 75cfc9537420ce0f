#include "mesin/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mesin {

void return_large_blocks() {
#if defined(M_MMAP_THRESHOLD)
    // A fixed threshold also stops the C library from moving it.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace mesin
