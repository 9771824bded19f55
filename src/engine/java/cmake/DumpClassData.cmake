# Records the class-data archive of the desktop VM: runs the stand-in's warm-up with the same class
# path and VM flags the game uses. A failure only costs start-up time, so it warns and leaves an empty
# archive, which the game skips (and which keeps the build from retrying on every run).
# In: JAVA, CLASS_PATH, ARCHIVE, VM_FLAGS (;-list).
file(REMOVE "${ARCHIVE}")
if(NOT JAVA OR NOT EXISTS "${JAVA}")
  set(rc "no java launcher (\"${JAVA}\")")
else()
  execute_process(
    COMMAND "${JAVA}" -XX:ArchiveClassesAtExit=${ARCHIVE} ${VM_FLAGS} -cp "${CLASS_PATH}"
            com.homestead.standin.Warmup
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
endif()
if(NOT rc EQUAL 0 OR NOT EXISTS "${ARCHIVE}")
  message(WARNING "class-data archive not made (the game starts without it): ${rc}\n${out}${err}")
  file(REMOVE "${ARCHIVE}")
  file(WRITE "${ARCHIVE}" "")
else()
  string(REGEX MATCH "stand-in warm-up[^\n]*" summary "${out}")
  message(STATUS "class-data archive ${ARCHIVE}: ${summary}")
endif()
