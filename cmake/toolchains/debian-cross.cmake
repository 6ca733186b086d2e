# Shared part of the cross toolchains: Debian's cross compiler for STATION_TRIPLE, the
# libraries of that architecture installed beside the machine's own (dpkg's multiarch), and
# qemu's user-mode emulator to run what is built (the tests, and the programs they start).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${STATION_PROCESSOR})
set(CMAKE_C_COMPILER ${STATION_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${STATION_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${STATION_TRIPLE})
# The architecture's interpreter and libraries are in the machine's own root (/lib,
# /usr/lib/TRIPLE), so the emulator needs no prefix of its own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${STATION_QEMU})

# pkg-config reads only that architecture's descriptions (and the shared ones).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${STATION_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Programs (javac, python, the asset tools) are the machine's own; libraries and headers are
# the architecture's, which the multiarch layout keeps apart by their folder.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
