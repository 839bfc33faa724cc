# Installs the build into a temporary prefix and checks what a Linux desktop needs:
# cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

foreach(f bin/tkv bin/tkv-sim bin/tkv-record share/tkv/umTKV.pdf share/tkv/OEMlogo.jpg
          share/applications/tkv.desktop share/icons/hicolor/scalable/apps/tkv.svg share/mime/packages/tkv.xml
          bin/tkv-thumbnail share/thumbnailers/tkv.thumbnailer
          share/man/man1/tkv.1 share/man/man1/tkv-record.1 share/man/de/man1/tkv.1 share/man/de/man1/tkv-record.1
          share/bash-completion/completions/tkv-record share/metainfo/de.tkv.tkv.metainfo.xml
          lib/systemd/system/tkv-record@.service share/doc/tkv/examples/ofen1.conf)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
foreach(f bin/tkv bin/tkv-sim bin/tkv-record bin/tkv-thumbnail)
  execute_process(COMMAND test -x "${PREFIX}/${f}" RESULT_VARIABLE notx)
  if(NOT notx EQUAL 0)
    message(FATAL_ERROR "not executable: ${f}")
  endif()
endforeach()
# The sigrok module lies in lib/tkv/ and the installed recorder finds it there: a driver
# that is not installed is named by the module, not "the module is missing".
file(GLOB_RECURSE sigrokmodule "${PREFIX}/lib*/libtkvsigrok.so")
if(NOT sigrokmodule MATCHES "/tkv/libtkvsigrok.so$")
  message(FATAL_ERROR "not installed: lib/tkv/libtkvsigrok.so")
endif()
execute_process(COMMAND "${PREFIX}/bin/tkv-record" --sigrok kein-treiber:conn=/dev/null "${PREFIX}/s"
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 2 OR NOT err MATCHES "kein-treiber.*nicht installiert")
  message(FATAL_ERROR "the installed tkv-record does not reach the sigrok module (${rc}):\n${err}")
endif()
file(GLOB pngs "${PREFIX}/share/icons/hicolor/*/apps/tkv.png")
list(LENGTH pngs n)
message(STATUS "PNG icon sizes installed: ${n}")

# The systemd template names the recorder of this installation.
file(STRINGS "${PREFIX}/lib/systemd/system/tkv-record@.service" exec REGEX "^ExecStart=")
if(NOT exec MATCHES "^ExecStart=${PREFIX}/bin/tkv-record ")
  message(FATAL_ERROR "the installed unit does not start ${PREFIX}/bin/tkv-record: ${exec}")
endif()

# The desktop entry.
file(STRINGS "${PREFIX}/share/applications/tkv.desktop" entry)
foreach(line "[Desktop Entry]" "Type=Application" "Name=TKV" "Exec=tkv %f" "Icon=tkv" "MimeType=application/x-tkv-series;" "Categories=Science;Utility;")
  list(FIND entry "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "tkv.desktop lacks the line ${line}")
  endif()
endforeach()
list(FILTER entry INCLUDE REGEX "^Comment=.+")
if(NOT entry)
  message(FATAL_ERROR "tkv.desktop has no comment")
endif()

# The installed manual is the German one, readable as a PDF.
find_program(PDFTOTEXT pdftotext)
if(PDFTOTEXT)
  execute_process(COMMAND ${PDFTOTEXT} "${PREFIX}/share/tkv/umTKV.pdf" - OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pdftotext cannot read the installed manual")
  endif()
  foreach(word "Installation" "dialout" "Schnittstellen" "Fehlersuche" "Überwachung")
    string(FIND "${text}" "${word}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the installed manual does not mention ${word}")
    endif()
  endforeach()
endif()
# tkv-record runs on a computer without a display: no QtGui or QtWidgets among the
# libraries it needs.
find_program(READELF readelf)
if(READELF)
  execute_process(COMMAND ${READELF} -d "${PREFIX}/bin/tkv-record" OUTPUT_VARIABLE dyn RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on tkv-record")
  endif()
  if(dyn MATCHES "libQt6(Gui|Widgets)")
    message(FATAL_ERROR "tkv-record needs a GUI library:\n${dyn}")
  endif()
  if(dyn MATCHES "libsigrok")
    message(FATAL_ERROR "tkv-record links libsigrok itself (it belongs to the sigrok module):\n${dyn}")
  endif()
  if(NOT dyn MATCHES "libQt6SerialPort")
    message(FATAL_ERROR "tkv-record: unexpected libraries:\n${dyn}")
  endif()
endif()

# The network module lies in lib/tkv/ of the prefix, and the installed recorder finds it
# there: with --listen it serves (then the port, which does not exist, ends it with 3).
file(GLOB_RECURSE module "${PREFIX}/lib*/libtkvlive.so")
if(NOT module MATCHES "/tkv/libtkvlive.so$")
  message(FATAL_ERROR "the network module is not installed in lib/tkv/: ${module}")
endif()
execute_process(COMMAND "${PREFIX}/bin/tkv-record" --listen 127.0.0.1:0 --type QX9100/9200
                        --port "${PREFIX}/kein-geraet" --wait-port 0.2 "${PREFIX}/reihe"
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 60)
if(NOT rc EQUAL 3 OR NOT err MATCHES "Fernanzeige auf http://127.0.0.1:[1-9]")
  message(FATAL_ERROR "the installed tkv-record with --listen (exit ${rc}):\n${err}")
endif()

file(REMOVE_RECURSE "${PREFIX}")
