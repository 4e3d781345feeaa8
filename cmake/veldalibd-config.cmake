# find_package(veldalibd): the imported target veldalibd::veldalibd, with its public headers.
include(${CMAKE_CURRENT_LIST_DIR}/veldalibd-targets.cmake)
