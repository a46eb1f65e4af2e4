# The stream message table goes into every program that links mv_zip: as a Windows resource
# compiled by windres, or on POSIX as a source that registers the same bytes at start-up.
# Interface sources, because a resource inside a static library would never be linked.
if(WIN32)
  target_sources(mv_zip INTERFACE ${CMAKE_CURRENT_LIST_DIR}/StreamMessages.rc)
else()
  target_sources(mv_zip INTERFACE ${CMAKE_CURRENT_LIST_DIR}/StreamMessagesPosix.cpp)
endif()
