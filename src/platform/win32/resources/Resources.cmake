# Version information and manifest for the Windows executable, filled from project().
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TOVIR_MANIFEST_ARCH amd64)
else()
  set(TOVIR_MANIFEST_ARCH x86)
endif()
set(TOVIR_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/tovir.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tovir.manifest.in ${TOVIR_MANIFEST_FILE} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tovir.rc.in ${CMAKE_CURRENT_BINARY_DIR}/tovir.rc @ONLY)
target_sources(tovir PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/tovir.rc)
# The resource compiler does not track the manifest it embeds.
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/tovir.rc PROPERTIES OBJECT_DEPENDS ${TOVIR_MANIFEST_FILE})
