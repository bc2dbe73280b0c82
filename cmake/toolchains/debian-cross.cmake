# Shared part of the toolchain files for Debian's cross compilers
# (g++-<triple>): the target's compilers, where its libraries and packages
# are found, and qemu-user to run what is built, so that ctest runs the tests
# under emulation. The including file sets ZARN_CROSS_TRIPLE, ZARN_CROSS_PROCESSOR
# and ZARN_CROSS_QEMU.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${ZARN_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${ZARN_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ZARN_CROSS_TRIPLE}-g++)

# The cross compiler's own files are in /usr/<triple>; Debian's multiarch
# packages for the target (qt6-base-dev:arm64, ...) in /usr/lib/<triple>.
set(CMAKE_LIBRARY_ARCHITECTURE ${ZARN_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${ZARN_CROSS_TRIPLE} /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -L lets qemu find the target's dynamic loader without the multiarch libc.
# That loader must then take the cross libc that belongs to it: where the
# multiarch libc (libc6:arm64, ...) is installed too, the loader would meet
# it through the system's library cache, and threads would hang on start.
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/${ZARN_CROSS_QEMU} -L /usr/${ZARN_CROSS_TRIPLE}
    -E LD_LIBRARY_PATH=/usr/${ZARN_CROSS_TRIPLE}/lib)
