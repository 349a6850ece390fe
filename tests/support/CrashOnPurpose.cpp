// A Windows program that crashes as a faulty test would: a write through a null pointer
// after a line of output. Its test checks that such a crash fails under Wine, visibly.
#include <cstdio>

int main(int argc, char**) {
    std::puts("Zaraz się wywrócę.");
    std::fflush(stdout);
    volatile int* nowhere = nullptr;
    if (argc > 0) *nowhere = 1;
    return 0;
}
