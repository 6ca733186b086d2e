# 32-bit ARM with hardware floating point (Debian's armhf: ARMv7, VFPv3-D16), as on older and
# cheaper phones.
set(STATION_TRIPLE arm-linux-gnueabihf)
set(STATION_PROCESSOR armv7l)
set(STATION_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
