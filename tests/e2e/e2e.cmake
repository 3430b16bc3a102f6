# The end-to-end suite runs the real executables of this build, the launcher and
# tovir-check. Under Wine it needs the emulator and the target's registry view; on Linux
# the machine's JVM.
find_program(TOVIR_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(TOVIR_E2E_ENV
  TOVIR_TARGET=${TOVIR_TARGET}
  TOVIR_EXE=$<TARGET_FILE:tovir>
  TOVIR_CHECK=$<TARGET_FILE:tovir-check>
  TOVIR_BUILD_DIR=${CMAKE_BINARY_DIR}
  TOVIR_SOURCE_DIR=${PROJECT_SOURCE_DIR})
get_filename_component(TOVIR_TEST_JAVA_HOME ${TOVIR_JNI_INCLUDE} DIRECTORY)
list(APPEND TOVIR_E2E_ENV TOVIR_JAVA_HOME=${TOVIR_TEST_JAVA_HOME})
if(DEFINED TOVIR_JAVA_CLASSES_DIR)
  list(APPEND TOVIR_E2E_ENV TOVIR_JAVA_CLASSES=${TOVIR_JAVA_CLASSES_DIR})
endif()
if(TOVIR_SANITIZE)
  # The harness then runs every process with the sanitizer options HotSpot needs and
  # fails a case on any sanitizer report.
  list(APPEND TOVIR_E2E_ENV TOVIR_SANITIZED=1)
endif()
if(TARGET stubjvm)
  list(APPEND TOVIR_E2E_ENV TOVIR_STUBJVM=$<TARGET_FILE:stubjvm>)
endif()
add_test(NAME e2e
  COMMAND ${TOVIR_PYTHON} -m pytest -q -p no:cacheprovider --durations=10 ${CMAKE_CURRENT_LIST_DIR}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(e2e PROPERTIES ENVIRONMENT "${TOVIR_E2E_ENV}")
