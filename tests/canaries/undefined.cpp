// The sanitizers' planted undefined behaviour: a signed overflow, whose result
// is kept, which the undefined-behaviour sanitizer must report.
#include <climits>

int main() {
    volatile int largest = INT_MAX;
    volatile int past = largest + 1;
    return past == 0 ? 1 : 0;
}
