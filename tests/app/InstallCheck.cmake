# Installs into a scratch prefix and checks that a desktop finds the clock:
# the program, its .desktop entry, its icons in every size and scalable,
# its AppStream metadata and its manual page.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(sizes 16 22 24 32 48 64 128 256)
set(expected bin/quorvande share/applications/com.utorvel.quorvande.desktop
             share/metainfo/com.utorvel.quorvande.metainfo.xml share/man/man1/quorvande.1.gz
             share/icons/hicolor/scalable/apps/quorvande.svg)
foreach(size ${sizes})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/quorvande.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/com.utorvel.quorvande.desktop" entry)
foreach(line "Exec=quorvande" "Icon=quorvande" "Type=Application" "Name=QUORVANDE" "StartupWMClass=QUORVANDE")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR ".desktop entry lacks ${line}")
  endif()
endforeach()
foreach(size ${sizes})
  # PNG header: width and height are big-endian at bytes 16 and 20.
  file(READ "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/quorvande.png" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 16 dims)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" hex "${hex}")
  while(hex MATCHES "^.?.?.?.?.?.?.?$") # to eight digits
    set(hex "0${hex}")
  endwhile()
  if(NOT dims STREQUAL "${hex}${hex}")
    message(FATAL_ERROR "icon ${size}: dimensions ${dims}")
  endif()
endforeach()
