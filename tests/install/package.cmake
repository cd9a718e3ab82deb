# The Debian package as a user gets it: built by CPack into a throw-away
# folder, checked by lintian (no error, no warning, none of its hardening
# notes), unpacked with dpkg -x, and its files compared with the list kept
# beside this script, so a file that goes missing or lands where it should
# not (a completion among the man pages) fails.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DEXPECTED=.../package-files.txt -P package.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(
    COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
file(GLOB debs ${WORK_DIR}/*.deb)
list(LENGTH debs n)
if(NOT rc EQUAL 0 OR NOT n EQUAL 1)
    message(FATAL_ERROR "cpack did not make one package (${rc}):\n${out}")
endif()

find_program(LINTIAN lintian)
if(NOT LINTIAN)
    message(FATAL_ERROR "lintian is missing: run scripts/install-deps")
endif()
execute_process(
    COMMAND ${LINTIAN} --pedantic --display-info ${debs}
    OUTPUT_VARIABLE tags ERROR_VARIABLE lintian_err RESULT_VARIABLE rc)
# Informational tags are advice a package may leave; errors, warnings and
# the hardening notes are not. The package's own overrides (dist/lintian-
# overrides) say why they are false positives. Lintian only advises against
# running as root, which the tests do.
string(REPLACE "running with root privileges is not recommended!" "" lintian_err
    "${lintian_err}")
string(REGEX MATCHALL "(^|\n)(E|W): [^\n]*" bad "${tags}")
string(REGEX MATCHALL "(^|\n)[IP]: [^\n]* hardening-[^\n]*" hardening "${tags}")
if(bad OR hardening OR NOT rc MATCHES "^[02]$" OR lintian_err MATCHES "[^ \n]")
    message(FATAL_ERROR "lintian on ${debs} (exit ${rc}):\n${tags}${lintian_err}")
endif()
message(STATUS "lintian: ${tags}")

set(root ${WORK_DIR}/root)
execute_process(COMMAND dpkg -x ${debs} ${root} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg -x ${debs} failed (${rc})")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
list(SORT files)
file(STRINGS ${EXPECTED} expected REGEX "^[^#]")
list(SORT expected)
if(NOT files STREQUAL expected)
    set(extra ${files})
    list(REMOVE_ITEM extra ${expected})
    set(missing ${expected})
    list(REMOVE_ITEM missing ${files})
    list(JOIN extra "\n  " extra)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "the package's files differ from ${EXPECTED}\n"
                        "not expected:\n  ${extra}\nmissing:\n  ${missing}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
