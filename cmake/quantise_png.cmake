# Reduces the drawn picture IN to a palette of at most 256 colours (alpha included) and
# writes it as OUT: the pictures are flat shapes, which a palette keeps to the eye at a third
# of the bytes. pngquant takes the fewest colours that keep it within quality 90, and a
# picture the palette would make larger, or spoil (below quality 70), is taken as drawn. OUT
# is written under a temporary name and renamed, so it is whole or absent.
cmake_minimum_required(VERSION 3.25)
set(part ${OUT}.part.png)
file(REMOVE ${part})
execute_process(
  COMMAND ${PNGQUANT} --speed 1 --quality 70-90 --strip --skip-if-larger --output ${part} -- ${IN}
  RESULT_VARIABLE status)
# 98: not smaller; 99: below the least quality.
if(status EQUAL 98 OR status EQUAL 99)
  file(COPY_FILE ${IN} ${part})
elseif(NOT status EQUAL 0)
  file(REMOVE ${part})
  message(FATAL_ERROR "pngquant could not reduce ${IN} (status ${status})")
endif()
file(RENAME ${part} ${OUT})
