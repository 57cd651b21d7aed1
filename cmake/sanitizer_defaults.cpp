// Run-time defaults of AddressSanitizer (and of the leak checker within it)
// for every executable of the sanitized builds; ASAN_OPTIONS and
// LSAN_OPTIONS given in the environment add to them and override them.
//
// intercept_tls_get_addr=0: the sanitizer run time of GCC up to 13 takes a dynamic-TLS block that happens to start 16
// bytes into a page for the TLS header of old C libraries and reads a size
// and a start from the 16 bytes before it; the leak checker then scans that
// bogus range and its tracer dies (signal 11, "LeakSanitizer has
// encountered a fatal error"). Whether it strikes depends on where the
// allocator puts the block, so a binary may fail on one machine and pass on
// the next. The dynamic-TLS blocks are ordinary heap blocks that the C
// library's thread structures point to, so the leak check still sees what
// they hold.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
