#include <cstdio>
int main() {
    std::puts("rpthost: not built yet");
    return 1;
}
