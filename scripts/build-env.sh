# Sourced by scripts/test and scripts/update-golden: configures build/asan, the tree that runs
# every test under AddressSanitizer and UndefinedBehaviorSanitizer and builds the fuzz targets as
# libFuzzer programs. It is a clang tree: libFuzzer needs clang, and one tree for both halves the
# cost of CI. Everything compiles at -O0 but the libraries in TAV_HOT_LIBRARIES.
configure_asan_tree() {
  # A tree configured with another compiler cannot be switched in place.
  if [ -f build/asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build/asan/CMakeCache.txt; then
    rm -rf build/asan
  fi
  CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g" -DTAV_SANITIZE=address,undefined -DTAV_FUZZ=ON >/dev/null
}
