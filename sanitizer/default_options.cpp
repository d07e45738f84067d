// Defaults that the AddressSanitizer runtime reads at start-up, before the
// environment's ASAN_OPTIONS (which may still override them). Built into
// every executable of the sanitizer build.
//
// intercept_tls_get_addr=0: the runtime of GCC 12 (and of LLVM up to 16)
// intercepts __tls_get_addr to learn each thread's dynamic TLS blocks (those
// of libraries loaded with dlopen, such as Mesa's driver and Qt's plugins).
// It takes a block that starts 16 bytes past a page boundary for one with a
// glibc 2.19 header and reads the two words before it as the block's start and
// size. Since glibc 2.25 there is no such header: glibc gets the block from
// malloc, and the two words are the allocator's own chunk header (allocation
// state, size, stack id). A block that lands there by chance gives the leak
// check a range starting at the stack id (a small address such as 0x1488), and
// the leak check dies reading it ("Tracer caught signal 11"). Without the
// interception the blocks are still heap chunks reached from the thread's
// control block, so what they point to still counts as reachable, and a block
// nothing points to is still reported.
extern "C" __attribute__((visibility("default"), used)) const char *
__asan_default_options() {
  return "intercept_tls_get_addr=0";
}
