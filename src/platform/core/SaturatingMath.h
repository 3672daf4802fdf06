#pragma once
// Integer sums and products that data can reach (levels, coins, multipliers, saved values)
// stop at the int limits instead of overflowing. An answer held at a limit is only reached by
// absurd data, but it is defined, keeps its sign, and every later comparison and index check
// still works on it.
#include <climits>

namespace platform {

inline int SaturatingAdd(int a, int b) {
    int r;
    if (!__builtin_add_overflow(a, b, &r))
        return r;
    return b > 0 ? INT_MAX : INT_MIN;
}

inline int SaturatingSub(int a, int b) {
    int r;
    if (!__builtin_sub_overflow(a, b, &r))
        return r;
    return b < 0 ? INT_MAX : INT_MIN;
}

inline int SaturatingMul(int a, int b) {
    int r;
    if (!__builtin_mul_overflow(a, b, &r))
        return r;
    return (a < 0) != (b < 0) ? INT_MIN : INT_MAX;
}

// Truncates toward zero; `b` must not be 0. INT_MIN / -1 holds at INT_MAX.
inline int SaturatingDiv(int a, int b) {
    if (a == INT_MIN && b == -1)
        return INT_MAX;
    return a / b;
}

}  // namespace platform
