# 64-bit ARM (Debian's arm64), the processor of today's phones and tablets.
set(STATION_TRIPLE aarch64-linux-gnu)
set(STATION_PROCESSOR aarch64)
set(STATION_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
