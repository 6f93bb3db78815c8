#include <cstdio>

int main() {
    std::puts("tarnfell " TARNFELL_VERSION);
    return 0;
}
