# Debian's g++-s390x-linux-gnu for s390x, run under qemu-s390x:
#   cmake -S . -B build/s390x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake
set(ZARN_CROSS_TRIPLE s390x-linux-gnu)
set(ZARN_CROSS_PROCESSOR s390x)
set(ZARN_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
