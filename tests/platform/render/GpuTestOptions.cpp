// Sanitizer defaults of the GPU test binary: the GL driver's own allocations outlive its
// unloading and would be reported as leaks with no frame of ours in them.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
