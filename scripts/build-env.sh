# Sourced by scripts/test and scripts/update-golden: the compiler cache they share, and the ASan
# tree they both build.

# The compiler cache lives outside the clone, so a fresh clone on a machine that built before reuses
# it; paths under the clone are hashed relative to it. CCACHE_DISABLE=1 measures a cold run.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# The tests' precompiled header is hashed by a checksum of its inputs (see tav_test_pch), not its
# build time, -D options or paths.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
export CCACHE_PCH_EXTSUM=${CCACHE_PCH_EXTSUM:-1}

# build/asan runs every test under AddressSanitizer and UndefinedBehaviorSanitizer and builds the
# fuzz targets as libFuzzer programs. It is a clang tree: libFuzzer needs clang, and one tree for
# both spares CI a third build. Everything compiles at -O0 but the libraries in TAV_HOT_LIBRARIES.
configure_asan_tree() {
  # A tree configured with another compiler cannot be switched in place.
  if [ -f build/asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build/asan/CMakeCache.txt; then
    rm -rf build/asan
  fi
  CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g" -DTAV_SANITIZE=address,undefined -DTAV_FUZZ=ON >/dev/null
}
