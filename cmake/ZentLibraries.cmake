# How the shared pieces and the plug-in libraries are built.
#
# Everything is compiled with hidden visibility; only the libraries whose types cross between
# host and plug-ins export their symbols. A plug-in library exports nothing but its entry
# points and keeps the static libraries it links to itself, so two plug-ins in one process
# never bind to each other's engine or database code.

set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

function(zent_shared_type_library target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET default
                                             VISIBILITY_INLINES_HIDDEN OFF)
endfunction()

# zent_add_plugin(TARGET OUTPUT_NAME NAME SOURCES ... LINK ... [FILES ...]): a loadable plug-in
# library lib<NAME>.so that finds the shared libraries beside itself when installed. FILES (its
# icon, its picture) are copied beside the built library, as an installation places them.
function(zent_add_plugin target)
  cmake_parse_arguments(PLUGIN "" "OUTPUT_NAME" "SOURCES;LINK;FILES" ${ARGN})
  add_library(${target} MODULE ${PLUGIN_SOURCES})
  target_link_libraries(${target} PRIVATE ${PLUGIN_LINK})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  # Every symbol resolved at link time, so a missing one fails the build, not the load. Clang's
  # sanitizer runtimes stay in the executable, so a sanitized clang build leaves them open.
  if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize"))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${PLUGIN_OUTPUT_NAME}
                                             INSTALL_RPATH "$ORIGIN")
  if(PLUGIN_FILES)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PLUGIN_FILES} $<TARGET_FILE_DIR:${target}>)
  endif()
endfunction()

# zent_add_room(target [PUBLIC libs...] [PRIVATE libs...]): one room of a layered folder, a
# static library of the room's src/*.cpp with its public headers under include/ (the rest of
# src/ stays its own).
function(zent_add_room target)
  cmake_parse_arguments(ROOM "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ROOM_PUBLIC} PRIVATE ${ROOM_PRIVATE})
endfunction()
