# Release package of this build: `cpack` in the build folder writes
# tovir-<version>-<platform>.zip (Windows) or .tar.gz (Linux), holding the launcher (on
# Windows the console launcher tovirc.exe too), tovir-check and tovir-pack beside it, an
# example .lap, the documentation, the licence and the README, and, when
# TOVIR_PACK_LAUNCHERS names them, the other targets' launchers as launchers/<target>/,
# where tovir-pack finds them. scripts/package builds all four.
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(TOVIR_PACKAGE_PLATFORM windows-x64)
  else()
    set(TOVIR_PACKAGE_PLATFORM windows-x86)
  endif()
  set(CPACK_GENERATOR ZIP)
else()
  set(TOVIR_PACKAGE_PLATFORM linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_GENERATOR TGZ)
endif()

install(TARGETS tovir tovir-check tovir-pack RUNTIME DESTINATION . COMPONENT tovir)
if(WIN32)
  install(PROGRAMS ${TOVIR_CONSOLE_LAUNCHER} DESTINATION . COMPONENT tovir)
endif()
install(FILES docs/example.lap LICENSE README.md DESTINATION . COMPONENT tovir)
set(TOVIR_PACK_LAUNCHERS "" CACHE PATH "A folder of <target>/tovir[.exe] for the other targets, carried by the package")
if(TOVIR_PACK_LAUNCHERS)
  foreach(target win32 win64 linux linux-aarch64)
    if(NOT target STREQUAL TOVIR_TARGET)
      install(DIRECTORY ${TOVIR_PACK_LAUNCHERS}/${target} DESTINATION launchers COMPONENT tovir USE_SOURCE_PERMISSIONS)
    endif()
  endforeach()
endif()
install(DIRECTORY docs/ DESTINATION docs COMPONENT tovir FILES_MATCHING PATTERN "*.md")

set(CPACK_PACKAGE_NAME tovir)
set(CPACK_PACKAGE_VENDOR "The tovir authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Native launcher for Java applications")
set(CPACK_PACKAGE_FILE_NAME tovir-${PROJECT_VERSION}-${TOVIR_PACKAGE_PLATFORM})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENTS_ALL tovir)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
# The Windows programs are linked stripped already; stripping them again would only give
# tovir.exe a new time stamp, and so set it apart from tovirc.exe.
if(NOT WIN32)
  set(CPACK_STRIP_FILES ON)
endif()
# cpack packages what is built and never builds: the package test runs it beside the
# other tests of a finished build. scripts/package builds first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
