// Preloaded into a program run with the leak check on: dlclose keeps every module loaded,
// so that at the leak check at exit the GL driver's allocations still carry the name of
// the module that made them, which the suppressions match (LeakSanitizer cannot name the
// code of a module already unloaded). Nothing else changes: a module that is closed and
// opened again is the same module.
extern "C" int dlclose(void*) {
    return 0;
}
