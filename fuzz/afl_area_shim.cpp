// Linked into the afl-fuzz programs only, and compiled WITHOUT afl
// instrumentation (the build uses the plain compiler for it).
//
// afl-g++ in its GCC mode instruments through afl-as, whose trampolines
// start their own, older fork server the first time instrumented code
// runs. Under the sanitizers that is a module constructor, before the
// persistent fork server of afl-compiler-rt (which libAFLDriver needs) is
// up; the older one cannot resume a persistent child, and every input
// times out. The trampolines skip their start-up when this pointer is set,
// so it is handed the runtime's coverage area (mapped at constructor
// priority 3) before any sanitizer constructor (priority 99) runs.
extern "C" {
extern unsigned char* __afl_area_ptr;
unsigned char* __afl_global_area_ptr;
}

namespace {

__attribute__((constructor(50))) void shareCoverageArea() { __afl_global_area_ptr = __afl_area_ptr; }

}  // namespace
