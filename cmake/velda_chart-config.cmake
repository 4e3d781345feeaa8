# find_package(velda_chart): the chart library, velda::velda_chart (shared) and
# velda::velda_chart_static (with velda::velda_static), with the public headers.
include(CMakeFindDependencyMacro)
find_dependency(velda)
include(${CMAKE_CURRENT_LIST_DIR}/velda_chart-targets.cmake)
