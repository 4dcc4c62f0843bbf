#include <cstdio>

// The app's start-up comes with its screens; until then say so plainly.
int main()
{
    std::fprintf(stderr, "kwibo: the app is not built yet; only the platform layer and its tests exist.\n");
    return 1;
}
