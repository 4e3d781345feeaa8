# cmake --install: the library, the public headers, veldachart, and for Linux a CMake package
# (find_package(veldalibd) gives veldalibd::veldalibd) and a pkg-config file; beside them the
# in-memory library libvelda.so and libvelda.a with their own package (find_package(velda):
# velda::velda and velda::velda_static) and pkg-config file (velda).
if(VELDA_BUILD_FUZZ)
  return()
endif()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp")
if(TARGET veldachart)  # the command-line host is built for Linux only
  install(TARGETS veldachart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The JSON Schemas of the chart document that veldachart --json prints and of a batch line.
  install(FILES ${PROJECT_SOURCE_DIR}/schema/chart-document.schema.json ${PROJECT_SOURCE_DIR}/schema/batch-line.schema.json
    DESTINATION ${CMAKE_INSTALL_DATADIR}/veldachart)
endif()

if(WIN32)
  install(TARGETS Veldalibd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS velda_static ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  return()
endif()

if(EMSCRIPTEN)  # WebAssembly: the in-memory library alone
  install(TARGETS velda_static ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  return()
endif()

# The installed host finds the installed library beside it, wherever the tree is put.
if(TARGET veldachart)
  file(RELATIVE_PATH velda_bin_to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(veldachart PROPERTIES INSTALL_RPATH "$ORIGIN/${velda_bin_to_lib}")
endif()

install(TARGETS veldalibd EXPORT veldalibd-targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

set(velda_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/veldalibd)
install(EXPORT veldalibd-targets NAMESPACE veldalibd:: DESTINATION ${velda_cmake_dir})
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/veldalibd-config-version.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/veldalibd-config.cmake
  ${PROJECT_BINARY_DIR}/veldalibd-config-version.cmake DESTINATION ${velda_cmake_dir})

# The pkg-config file names its prefix from its own place, so that a tree installed with
# --prefix, or moved, still describes itself.
set(velda_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH velda_pc_to_prefix /prefix/${velda_pc_dir} /prefix)
string(REGEX REPLACE "/$" "" velda_pc_to_prefix "${velda_pc_to_prefix}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/veldalibd.pc.in ${PROJECT_BINARY_DIR}/veldalibd.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/veldalibd.pc DESTINATION ${velda_pc_dir})

# The in-memory library: its own targets, package and pkg-config file.
install(TARGETS velda velda_static EXPORT velda-targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
set(velda_memory_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/velda)
install(EXPORT velda-targets NAMESPACE velda:: DESTINATION ${velda_memory_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/velda-config-version.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/velda-config.cmake
  ${PROJECT_BINARY_DIR}/velda-config-version.cmake DESTINATION ${velda_memory_cmake_dir})
configure_file(${PROJECT_SOURCE_DIR}/cmake/velda.pc.in ${PROJECT_BINARY_DIR}/velda.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/velda.pc DESTINATION ${velda_pc_dir})

# The chart library: its own targets, package and pkg-config file.
if(TARGET velda_chart)
  install(TARGETS velda_chart velda_chart_static EXPORT velda_chart-targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  set(velda_chart_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/velda_chart)
  install(EXPORT velda_chart-targets NAMESPACE velda:: DESTINATION ${velda_chart_cmake_dir})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/velda_chart-config-version.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/velda_chart-config.cmake
    ${PROJECT_BINARY_DIR}/velda_chart-config-version.cmake DESTINATION ${velda_chart_cmake_dir})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/velda_chart.pc.in ${PROJECT_BINARY_DIR}/velda_chart.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/velda_chart.pc DESTINATION ${velda_pc_dir})
endif()
