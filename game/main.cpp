#include <cstdio>

int main()
{
    std::puts("parkfuse " PARKFUSE_VERSION);
    return 0;
}
