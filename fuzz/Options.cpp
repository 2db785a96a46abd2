// The sanitizers' defaults of every target (ASAN_OPTIONS still overrides
// them).
//
// Each allocation's stack is kept by the address sanitizer for its reports,
// taken by following frame pointers. Qt and the C and C++ runtimes are built
// without them, so past the first two frames the walk reads whatever the
// frame's register held: nearly every stack is new, and the store of stacks,
// which never shrinks, took 400 MB a minute while the live heap stayed at
// 27 MB. Two frames (the allocation and its caller) keep it to a few
// thousand stacks. A crash's own stack is unwound in full as before; to see
// a freed block's whole history, run the input again with
// ASAN_OPTIONS=malloc_context_size=30:fast_unwind_on_malloc=0.

extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=2";
}
