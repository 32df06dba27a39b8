// A hint to the processor that a piece of memory is about to be read.
#pragma once

namespace zelvart::platform {

// Starts fetching the cache line holding `p` into the cache; no effect on the program's meaning.
// Written as an instruction of its own: the compiler's prefetch built-in is dropped by some
// compiler versions when an address is derived from another one by an offset.
inline void PrefetchLine(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p);
#endif
}

}  // namespace zelvart::platform
