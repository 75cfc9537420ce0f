// How the process takes memory from the system.
#pragma once

namespace mesin {

// From here on every block of a megabyte or more (pictures, their levels,
// file buffers) is a mapping of its own, handed back to the system when it
// is freed. Left alone, the C library raises that limit to the size of each
// large block freed, up to 32 MB, and keeps later ones of that size in its
// heaps, where freed pictures stay resident: a built minimap and its copies
// kept about 130 MB that nothing used. Called once at start-up.
void return_large_blocks();

}  // namespace mesin
