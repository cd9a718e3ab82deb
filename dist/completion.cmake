# Writes the bash completion of one command-line tool from
# dist/kxgsm.bash-completion.in, with the verbs and each verb's options taken
# from the tool's own --help, so a new verb or option is offered as soon as
# the tool has it.
#   cmake -DTOOL_PATH=... -DTEMPLATE=... -DOUT=.../kxgsm-cn.bash-completion -P completion.cmake
# The verbs and options are the same in every language, but the help
# around them need not be: read it as the C locale has it.
set(ENV{LC_ALL} C.UTF-8)

function(tool_help out)
    execute_process(COMMAND ${TOOL_PATH} ${ARGN} --help
        OUTPUT_VARIABLE text RESULT_VARIABLE rc ENCODING UTF-8)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${TOOL_PATH} ${ARGN} --help failed: ${rc}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The verbs are the words that open a line of the usage text ("  export [...").
tool_help(usage)
string(REGEX MATCHALL "\n  [a-z][a-z-]*[ \n]" lines "${usage}")
set(verbs)
set(cases)
foreach(line ${lines})
    string(STRIP "${line}" verb)
    list(APPEND verbs ${verb})
    # A verb's options open the lines of its own --help ("  --project <FILE>").
    tool_help(verb_help ${verb})
    string(REGEX MATCHALL "\n  --[a-z][a-z-]*" found "${verb_help}")
    set(opts)
    foreach(o ${found})
        string(STRIP "${o}" o)
        list(APPEND opts ${o})
    endforeach()
    list(JOIN opts " " opts)
    string(APPEND cases "    ${verb}) opts=\"${opts}\" ;;\n")
endforeach()
if(NOT verbs)
    message(FATAL_ERROR "${TOOL_PATH} --help lists no verbs")
endif()
list(JOIN verbs " " KX_VERBS)
string(REGEX REPLACE "\n$" "" KX_VERB_OPTIONS "${cases}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
