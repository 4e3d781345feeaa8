# find_package(velda): the in-memory library, velda::velda (shared) and velda::velda_static,
# with the public headers.
include(${CMAKE_CURRENT_LIST_DIR}/velda-targets.cmake)
