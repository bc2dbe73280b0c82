# Debian's g++-aarch64-linux-gnu for arm64, run under qemu-aarch64:
#   cmake -S . -B build/aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(ZARN_CROSS_TRIPLE aarch64-linux-gnu)
set(ZARN_CROSS_PROCESSOR aarch64)
set(ZARN_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
