# JNI types come from the installed JDK. On Windows our own jni_md.h stands in for the
# JDK's Linux one, so it must come first on the include path.
find_path(TOVIR_JNI_INCLUDE jni.h
  PATHS /usr/lib/jvm/java-17-openjdk-amd64/include /usr/lib/jvm/default-java/include
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
if(WIN32)
  set(TOVIR_JNI_INCLUDES ${PROJECT_SOURCE_DIR}/src/platform/win32/include ${TOVIR_JNI_INCLUDE})
else()
  set(TOVIR_JNI_INCLUDES ${TOVIR_JNI_INCLUDE} ${TOVIR_JNI_INCLUDE}/linux)
endif()
