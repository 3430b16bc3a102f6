# The end-to-end suite runs the real executables of this build, the launcher (on Windows
# also the console launcher) and tovir-check. Under Wine it needs the emulator and the target's registry view; on Linux
# the machine's JVM.
find_program(TOVIR_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(TOVIR_E2E_ENV
  TOVIR_TARGET=${TOVIR_TARGET}
  TOVIR_EXE=$<TARGET_FILE:tovir>
  TOVIR_CHECK=$<TARGET_FILE:tovir-check>
  TOVIR_PACK=$<TARGET_FILE:tovir-pack>
  TOVIR_BUILD_DIR=${CMAKE_BINARY_DIR}
  TOVIR_SOURCE_DIR=${PROJECT_SOURCE_DIR})
get_filename_component(TOVIR_TEST_JAVA_HOME ${TOVIR_JNI_INCLUDE} DIRECTORY)
# OpenJDK 17 for arm64 as scripts/setup unpacks it: the aarch64 build's JVM, and the x86-64
# build's JVM of another architecture.
set(TOVIR_ARM64_SYSROOT ${PROJECT_SOURCE_DIR}/build/arm64-sysroot)
set(TOVIR_ARM64_JAVA_HOME ${TOVIR_ARM64_SYSROOT}/usr/lib/jvm/java-17-openjdk-arm64)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL aarch64 AND CMAKE_CROSSCOMPILING)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 TOVIR_EMULATOR)
  list(APPEND TOVIR_E2E_ENV TOVIR_EMULATOR=${TOVIR_EMULATOR} QEMU_LD_PREFIX=${TOVIR_ARM64_SYSROOT}
    TOVIR_JAVA_HOME=${TOVIR_ARM64_JAVA_HOME} TOVIR_OTHER_ARCH_JAVA_HOME=${TOVIR_TEST_JAVA_HOME})
elseif(NOT WIN32)
  list(APPEND TOVIR_E2E_ENV TOVIR_JAVA_HOME=${TOVIR_TEST_JAVA_HOME} TOVIR_OTHER_ARCH_JAVA_HOME=${TOVIR_ARM64_JAVA_HOME})
else()
  list(APPEND TOVIR_E2E_ENV TOVIR_JAVA_HOME=${TOVIR_TEST_JAVA_HOME})
endif()
if(DEFINED TOVIR_JAVA_CLASSES_DIR)
  list(APPEND TOVIR_E2E_ENV TOVIR_JAVA_CLASSES=${TOVIR_JAVA_CLASSES_DIR})
endif()
if(TOVIR_SANITIZE)
  # The harness then runs every process with the sanitizer options HotSpot needs and
  # fails a case on any sanitizer report.
  list(APPEND TOVIR_E2E_ENV TOVIR_SANITIZED=1)
endif()
if(WIN32)
  list(APPEND TOVIR_E2E_ENV TOVIR_CONSOLE_EXE=${TOVIR_CONSOLE_LAUNCHER})
endif()
if(TARGET resourceprobe)
  list(APPEND TOVIR_E2E_ENV TOVIR_RESOURCE_PROBE=$<TARGET_FILE:resourceprobe>)
endif()
if(TARGET stubjvm)
  list(APPEND TOVIR_E2E_ENV TOVIR_STUBJVM=$<TARGET_FILE:stubjvm>)
endif()
add_test(NAME e2e
  COMMAND ${TOVIR_PYTHON} -m pytest -q -p no:cacheprovider --durations=10 ${CMAKE_CURRENT_LIST_DIR}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(e2e PROPERTIES ENVIRONMENT "${TOVIR_E2E_ENV}")
