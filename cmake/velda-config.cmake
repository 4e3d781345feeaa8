# find_package(velda): the in-memory library, velda::velda (shared) and velda::velda_static,
# with the public headers.
include(${CMAKE_CURRENT_LIST_DIR}/velda-targets.cmake)
# The static library is C++ inside: a project of C alone links with the C compiler driver,
# which does not add the C++ runtime the imported languages ask for, so it is named here (as
# the pkg-config file's Libs.private does).
get_property(velda_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
if(NOT "CXX" IN_LIST velda_languages)
  set_property(TARGET velda::velda_static APPEND PROPERTY INTERFACE_LINK_LIBRARIES stdc++ m)
endif()
unset(velda_languages)
