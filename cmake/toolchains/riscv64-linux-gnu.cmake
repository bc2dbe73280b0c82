# Debian's g++-riscv64-linux-gnu for riscv64, run under qemu-riscv64:
#   cmake -S . -B build/riscv64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/riscv64-linux-gnu.cmake
set(ZARN_CROSS_TRIPLE riscv64-linux-gnu)
set(ZARN_CROSS_PROCESSOR riscv64)
set(ZARN_CROSS_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
