# The package configuration of dimline's exchange library:
#   find_package(dimline CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE dimline::exchange)
# gives the static library and <dimline/exchange.h> (C++20).
include("${CMAKE_CURRENT_LIST_DIR}/dimlineTargets.cmake")
