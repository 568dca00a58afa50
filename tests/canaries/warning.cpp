// The compiler's planted finding: a conversion that loses precision, which a
// warnings-as-errors build must refuse.
int hammingWarningCanary(long long value);
int hammingWarningCanary(long long value) { return value; }
