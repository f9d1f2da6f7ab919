# The desktop executable and what only it links: the front end embedded as a
# generated source, the window (GTK 3 + WebKitGTK on Linux, in a library of its
# own loaded at run time), the HTTP bridge of
# `vexa serve`, and the entry points. The core and the host tests never link
# any of it.

option(VEXA_UI_BUILD "Build the front end (npm) and embed ui/dist; OFF embeds an empty bundle" ON)

pkg_check_modules(WEBVIEW REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# ---- the embedded front end ----
set(VEXA_UI_DIR ${CMAKE_CURRENT_SOURCE_DIR}/ui)
if(VEXA_UI_BUILD)
  find_program(VEXA_NPM npm REQUIRED)
  set(VEXA_UI_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/ui_bundle_files.cpp)
  # Every file under ui/ except what the build itself writes, and the page icon.
  set(VEXA_UI_INPUTS ${CMAKE_CURRENT_SOURCE_DIR}/icons/vexa_icon.svg)
  file(GLOB ui_entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${VEXA_UI_DIR}/*)
  foreach(entry IN LISTS ui_entries)
    get_filename_component(entry_name ${entry} NAME)
    if(entry_name MATCHES "^(node_modules|dist|\\.build\\.lock)$")
      continue()
    endif()
    if(IS_DIRECTORY ${entry})
      file(GLOB_RECURSE entry_files CONFIGURE_DEPENDS ${entry}/*)
      list(APPEND VEXA_UI_INPUTS ${entry_files})
    else()
      list(APPEND VEXA_UI_INPUTS ${entry})
    endif()
  endforeach()
  set(VEXA_UI_SKIP OFF)
else()
  set(VEXA_NPM npm)
  set(VEXA_UI_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/ui_bundle_empty.cpp)
  set(VEXA_UI_INPUTS "")
  set(VEXA_UI_SKIP ON)
endif()
add_custom_command(
  OUTPUT ${VEXA_UI_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DUI_DIR=${VEXA_UI_DIR} -DNPM=${VEXA_NPM} -DOUT=${VEXA_UI_SOURCE}
          -DSKIP_BUILD=${VEXA_UI_SKIP} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/build_ui.cmake
  DEPENDS ${VEXA_UI_INPUTS} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/build_ui.cmake
  COMMENT "Building the front end and embedding it"
  USES_TERMINAL
  VERBATIM)
add_library(vexa_ui_bundle STATIC ${VEXA_UI_SOURCE} src/app/ui_bundle.cpp)
target_include_directories(vexa_ui_bundle PUBLIC src)

# ---- the window: one implementation per platform ----
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # GTK 3 + WebKitGTK in libvexa_window.so beside the executable, loaded only
  # when a window opens; the executable links just the loader.
  add_library(vexa_window_gtk MODULE src/platform/window_gtk.cpp)
  set_target_properties(vexa_window_gtk PROPERTIES OUTPUT_NAME vexa_window
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(vexa_window_gtk PRIVATE src)
  target_link_libraries(vexa_window_gtk PRIVATE PkgConfig::WEBVIEW)
  add_library(vexa_window STATIC src/platform/window_loader_linux.cpp)
  target_link_libraries(vexa_window PRIVATE ${CMAKE_DL_LIBS})
  target_compile_definitions(vexa_window PRIVATE VEXA_WINDOW_MODULE="$<TARGET_FILE_NAME:vexa_window_gtk>")
  add_dependencies(vexa_window vexa_window_gtk)
else()
  message(FATAL_ERROR "no window implementation for ${CMAKE_SYSTEM_NAME}")
endif()
target_include_directories(vexa_window PUBLIC src)

# ---- the entry points, shared by the executable and its self-testing twin ----
add_library(vexa_entry OBJECT src/app/main.cpp src/app/serve.cpp src/app/window_main.cpp)
target_link_libraries(vexa_entry PUBLIC vexa_core vexa_ui_bundle vexa_window PkgConfig::HTTPLIB OpenSSL::Crypto)
# Context menu and inspector in debug builds only.
target_compile_definitions(vexa_entry PRIVATE VEXA_DEV_TOOLS=$<IF:$<CONFIG:Debug>,1,0>)

add_executable(vexa src/app/self_test_off.cpp)
target_link_libraries(vexa PRIVATE vexa_entry)

if(VEXA_TESTS)
  # The window test's executable: `vexa` plus --self-test-script/--self-test-snapshot.
  add_executable(vexa_selftest src/app/self_test.cpp)
  target_link_libraries(vexa_selftest PRIVATE vexa_entry)
endif()
