# Reduces the drawn picture IN to a palette of at most 256 colours (alpha included) and
# writes it as OUT: the pictures are flat shapes, which a palette keeps to the eye at about a
# third of the bytes. A picture the palette would make larger is taken as it is. OUT is
# written under a temporary name and renamed, so it is whole or absent.
cmake_minimum_required(VERSION 3.25)
set(part ${OUT}.part.png)
file(REMOVE ${part})
execute_process(COMMAND ${PNGQUANT} --speed 1 --strip --skip-if-larger --output ${part} -- ${IN}
  RESULT_VARIABLE status)
# 98: the palette would not make it smaller.
if(status EQUAL 98)
  file(COPY_FILE ${IN} ${part})
elseif(NOT status EQUAL 0)
  file(REMOVE ${part})
  message(FATAL_ERROR "pngquant could not reduce ${IN} (status ${status})")
endif()
file(RENAME ${part} ${OUT})
