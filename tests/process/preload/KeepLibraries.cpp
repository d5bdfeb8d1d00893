// Preloaded into the program by the desktop tests: libraries opened at run time stay mapped
// after dlclose, so the leak check at exit can still name the library of every allocation that
// SDL's video drivers made, instead of reporting memory a library kept in its own globals as a
// leak of an unknown module.

extern "C" int dlclose(void*) { return 0; }
