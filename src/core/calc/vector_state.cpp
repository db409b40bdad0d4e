/*
 * Clears the upper AVX register halves when the running x86-64 CPU has AVX, detecting support once
 * on the first call; other builds get an empty function.
 */
#include "calc/vector_state.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace vantorel {

namespace {

__attribute__((target("avx"))) void ZeroUpper() {
    _mm256_zeroupper();
}

bool HasAvx() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has;
}

}  // namespace

void ClearUpperVectorState() {
    if (HasAvx()) ZeroUpper();
}

}  // namespace vantorel

#else

namespace vantorel {

void ClearUpperVectorState() {}

}  // namespace vantorel

#endif
