// The sanitizers' defaults of every target (ASAN_OPTIONS and UBSAN_OPTIONS
// still override them).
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

// Undefined behaviour is a finding like any other: the run stops at its
// report, with the stack that led to it, and the target exits with an error.
// The preset also compiles every check as one that does not recover.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
