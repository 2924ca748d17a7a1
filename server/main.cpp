#include <cstdio>

int main()
{
    std::puts("parkfuse-server " PARKFUSE_VERSION);
    return 0;
}
