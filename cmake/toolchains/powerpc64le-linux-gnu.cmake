# Debian's g++-powerpc64le-linux-gnu for ppc64el, run under qemu-ppc64le:
#   cmake -S . -B build/ppc64le -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/powerpc64le-linux-gnu.cmake
set(ZARN_CROSS_TRIPLE powerpc64le-linux-gnu)
set(ZARN_CROSS_PROCESSOR ppc64le)
set(ZARN_CROSS_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
