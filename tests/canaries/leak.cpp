// memcheck's planted fault: a block that is never freed.
#include <cstdlib>

int main() {
    void *volatile lost = std::malloc(16);
    lost = nullptr;
    return lost == nullptr ? 0 : 1;
}
