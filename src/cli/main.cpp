#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::puts("usage: vantorel-cli COMMAND ...");
    return 0;
}
