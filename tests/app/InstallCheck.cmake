# Installs into a scratch prefix and checks that a desktop finds the clock:
# the program, its .desktop entry and its icons in the three sizes.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(f bin/quorvande share/applications/quorvande.desktop
          share/icons/hicolor/48x48/apps/quorvande.png
          share/icons/hicolor/32x32/apps/quorvande.png
          share/icons/hicolor/16x16/apps/quorvande.png)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/quorvande.desktop" entry)
foreach(line "Exec=quorvande" "Icon=quorvande" "Type=Application" "Name=QUORVANDE")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR ".desktop entry lacks ${line}")
  endif()
endforeach()
foreach(size 48 32 16)
  # PNG header: width and height are big-endian at bytes 16 and 20.
  file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/quorvande.png" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 16 dims)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" hex "${hex}")
  string(LENGTH "${hex}" n)
  if(n EQUAL 1)
    set(hex "0${hex}")
  endif()
  if(NOT dims STREQUAL "000000${hex}000000${hex}")
    message(FATAL_ERROR "icon ${size}: dimensions ${dims}")
  endif()
endforeach()
