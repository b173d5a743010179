#include <cstdio>
int main() { std::puts("tinkerwit"); return 0; }
