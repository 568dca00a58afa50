// clang-tidy's planted finding: a statement without braces.
int hammingTidyCanary(int value);
int hammingTidyCanary(int value) {
    if (value > 0)
        return 1;
    return 0;
}
