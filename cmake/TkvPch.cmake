# Precompiled headers: the Qt headers most sources include are parsed once per library (and
# once per group of tests) instead of once per source file. TKV_PCH=OFF builds without them,
# e.g. to check that every source includes what it uses.
option(TKV_PCH "Precompile the Qt headers of the libraries and the tests" ON)

if(TKV_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # ccache can reuse a clang PCH only when it carries no time stamp.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# tkv_precompile(TARGET HEADER...): TARGET's sources see the HEADERs precompiled.
function(tkv_precompile target)
  if(TKV_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# The Qt modules a target reaches through its link libraries.
function(tkv_qt_modules target out)
  set(todo ${target})
  set(seen "")
  set(modules "")
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR t MATCHES "\\$<")
      continue()
    endif()
    list(APPEND seen ${t})
    # Qt's imported targets are only known in the folders that looked for them.
    if(t MATCHES "^Qt6::")
      list(APPEND modules ${t})
    endif()
    if(NOT TARGET ${t})
      continue()
    endif()
    if(t STREQUAL target)
      get_target_property(libs ${t} LINK_LIBRARIES)
    else()
      get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    endif()
    if(libs)
      list(APPEND todo ${libs})
    endif()
  endwhile()
  list(SORT modules)
  set(${out} "${modules}" PARENT_SCOPE)
endfunction()

# tkv_share_pch(PREFIX TARGET...): the TARGETs (a source file or two each: tests, benchmarks) share
# precompiled headers: one per set of Qt modules they use, built in a small object library
# PREFIX_<n> that links what the first of them links. The Qt headers ask for the modules'
# macros (QT_WIDGETS_LIB, QT_NETWORK_LIB, ...), so a PCH is only shared where these agree.
# Call it after the targets' link libraries are complete.
function(tkv_share_pch prefix)
  if(NOT TKV_PCH)
    return()
  endif()
  set(groups "")
  foreach(t ${ARGN})
    tkv_qt_modules(${t} modules)
    string(MD5 key "${modules}")
    if(NOT key IN_LIST groups)
      list(APPEND groups ${key})
      set(members_${key} "")
      set(modules_${key} "${modules}")
    endif()
    list(APPEND members_${key} ${t})
  endforeach()
  set(dummy ${CMAKE_CURRENT_BINARY_DIR}/${prefix}.cpp)
  if(NOT EXISTS ${dummy})
    file(WRITE ${dummy} "// The precompiled headers are built beside this empty file.\n")
  endif()
  set(n 0)
  foreach(key ${groups})
    set(members ${members_${key}})
    list(LENGTH members count)
    if(count LESS 2)
      continue()  # a PCH of its own costs one source file more than it saves
    endif()
    math(EXPR n "${n} + 1")
    set(pch ${prefix}_${n})
    list(GET members 0 first)
    get_target_property(libs ${first} LINK_LIBRARIES)
    add_library(${pch} OBJECT ${dummy})
    target_link_libraries(${pch} PRIVATE ${libs})
    set_target_properties(${pch} PROPERTIES AUTOMOC OFF)
    set(headers <QByteArray> <QDir> <QFile> <QString> <QTemporaryDir> <QTimer> <functional> <memory>
      <vector>)
    if("Qt6::Test" IN_LIST modules_${key})
      list(APPEND headers <QtTest>)
    endif()
    if("Qt6::Gui" IN_LIST modules_${key})
      list(APPEND headers <QPainter> <QImage>)
    endif()
    if("Qt6::Widgets" IN_LIST modules_${key})
      list(APPEND headers <QApplication> <QAction> <QCheckBox> <QComboBox> <QDialog> <QGroupBox>
        <QLabel> <QLineEdit> <QMenu> <QMenuBar> <QMessageBox> <QPlainTextEdit> <QPushButton>
        <QRadioButton> <QTabWidget>)
    endif()
    if("Qt6::PrintSupport" IN_LIST modules_${key})
      list(APPEND headers <QPrinter>)
    endif()
    if("Qt6::Network" IN_LIST modules_${key})
      list(APPEND headers <QHostAddress> <QTcpServer> <QTcpSocket>)
    endif()
    target_precompile_headers(${pch} PRIVATE ${headers})
    foreach(t ${members})
      target_precompile_headers(${t} REUSE_FROM ${pch})
      # moc's file of a test is mostly empty (the test includes its own .moc); loading the PCH
      # would cost more than the little there is to compile.
      set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${t}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endforeach()
  endforeach()
endfunction()
