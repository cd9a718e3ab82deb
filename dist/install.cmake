# What `cmake --install` puts in place, and the Debian package CPack makes of
# it (`make package`). The layout is what an installed program looks for:
# the programs in bin, the language files in share/kxgsm/Language (the name
# CKxLocations::kDataFolderName gives), and the desktop's entries, icons,
# file type, software-centre data, man pages and bash completions.
include(GNUInstallDirs)

set(KX_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kxgsm)
set(KX_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)
set(KX_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

foreach(prog KX_GSM_CN KX_GSM_EN kxgsm-cn kxgsm-en kxgsm-sim)
    if(TARGET ${prog})
        install(TARGETS ${prog} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
        # A stripped install (the package's) also drops the compilers'
        # .comment section, as Debian's own packages do.
        install(CODE "if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${prog}\")
        endif()")
    endif()
endforeach()
install(FILES ${KX_LANGUAGE_FILES} DESTINATION ${KX_DATA_DIR}/Language)

# Man pages from each tool's --help, compressed as Debian ships them, and the
# bash completions from the verbs' --help.
set(KX_MAN_PAGES)
set(KX_COMPLETIONS)
foreach(set cn en)
    if(NOT TARGET kxgsm-${set})
        continue()
    endif()
    string(TOUPPER ${set} SET)
    if(set STREQUAL "cn")
        set(name Chinese)
    else()
        set(name English)
    endif()
    set(page ${KX_DIST_OUT}/kxgsm-${set}.1)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -DTOOL_PATH=$<TARGET_FILE:kxgsm-${set}> -DTOOL=kxgsm-${set}
                -DGUI=KX_GSM_${SET} -DSET_NAME=${name} -DVERSION=${PROJECT_VERSION}
                -DTEMPLATE=${KX_DIST_DIR}/kxgsm.1.in -DOUT=${page} -DWITH_FIELDS=ON
                -P ${KX_DIST_DIR}/manpage.cmake
        COMMAND gzip -9nf ${page}
        DEPENDS kxgsm-${set} ${KX_DIST_DIR}/kxgsm.1.in ${KX_DIST_DIR}/manpage.cmake
                ${KX_LANGUAGE_FILES}
        COMMENT "Writing the man page of kxgsm-${set}"
        VERBATIM)
    list(APPEND KX_MAN_PAGES ${page}.gz)

    # The bash completion, with the verbs and options of the tool's --help.
    set(completion ${KX_DIST_OUT}/kxgsm-${set}.bash-completion)
    add_custom_command(OUTPUT ${completion}
        COMMAND ${CMAKE_COMMAND} -DTOOL_PATH=$<TARGET_FILE:kxgsm-${set}>
                -DTEMPLATE=${KX_DIST_DIR}/kxgsm.bash-completion.in -DOUT=${completion}
                -P ${KX_DIST_DIR}/completion.cmake
        DEPENDS kxgsm-${set} ${KX_DIST_DIR}/kxgsm.bash-completion.in
                ${KX_DIST_DIR}/completion.cmake
        COMMENT "Writing the bash completion of kxgsm-${set}"
        VERBATIM)
    list(APPEND KX_COMPLETIONS ${completion})
    install(FILES ${completion}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME kxgsm-${set})
endforeach()

# The graphical programs' pages, written by hand: they have no --help.
foreach(SET CN EN)
    if(NOT TARGET KX_GSM_${SET})
        continue()
    endif()
    string(TOLOWER ${SET} set)
    set(GUI KX_GSM_${SET})
    set(TOOL kxgsm-${set})
    set(VERSION ${PROJECT_VERSION})
    if(SET STREQUAL "CN")
        set(SET_NAME Chinese)
        set(OTHER_GUI KX_GSM_EN)
    else()
        set(SET_NAME English)
        set(OTHER_GUI KX_GSM_CN)
    endif()
    set(page ${KX_DIST_OUT}/${GUI}.1)
    configure_file(${KX_DIST_DIR}/KX_GSM.1.in ${page} @ONLY)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND gzip -9nkf ${page}
        DEPENDS ${page}
        VERBATIM)
    list(APPEND KX_MAN_PAGES ${page}.gz)
endforeach()

# The simulator's page, from its --help as the tools' are.
if(TARGET kxgsm-sim)
    set(page ${KX_DIST_OUT}/kxgsm-sim.1)
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -DTOOL_PATH=$<TARGET_FILE:kxgsm-sim> -DTOOL=kxgsm-sim
                -DVERSION=${PROJECT_VERSION} -DTEMPLATE=${KX_DIST_DIR}/kxgsm-sim.1.in
                -DOUT=${page} -P ${KX_DIST_DIR}/manpage.cmake
        COMMAND gzip -9nf ${page}
        DEPENDS kxgsm-sim ${KX_DIST_DIR}/kxgsm-sim.1.in ${KX_DIST_DIR}/manpage.cmake
        COMMENT "Writing the man page of kxgsm-sim"
        VERBATIM)
    list(APPEND KX_MAN_PAGES ${page}.gz)
endif()
add_custom_target(kxgsm_man ALL DEPENDS ${KX_MAN_PAGES} ${KX_COMPLETIONS})
install(FILES ${KX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence and the history, where Debian keeps them: a machine-readable
# copyright file and the changelog, compressed. The changelog's newest entry
# is the version the build makes; a release that forgets it stops here.
file(STRINGS ${KX_DIST_DIR}/changelog KX_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT KX_CHANGELOG_TOP MATCHES "^kxgsm \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "dist/changelog begins with \"${KX_CHANGELOG_TOP}\"; "
                        "its newest entry must be version ${PROJECT_VERSION}")
endif()
set(KX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kxgsm)
configure_file(${KX_DIST_DIR}/changelog ${KX_DIST_OUT}/changelog COPYONLY)
add_custom_command(OUTPUT ${KX_DIST_OUT}/changelog.gz
    COMMAND gzip -9nkf ${KX_DIST_OUT}/changelog
    DEPENDS ${KX_DIST_OUT}/changelog
    VERBATIM)
add_custom_target(kxgsm_doc ALL DEPENDS ${KX_DIST_OUT}/changelog.gz)
install(FILES ${KX_DIST_DIR}/copyright ${KX_DIST_OUT}/changelog.gz DESTINATION ${KX_DOC_DIR})
install(FILES ${KX_DIST_DIR}/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kxgsm)

if(TARGET KX_GSM_CN)
    # The icon in the sizes desktops ask for, drawn from the one SVG.
    add_executable(kxgsm-render-icon ${CMAKE_SOURCE_DIR}/tools/icon/render-icon.cpp)
    target_link_libraries(kxgsm-render-icon PRIVATE Qt6::Gui Qt6::Svg)
    set_target_properties(kxgsm-render-icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KX_DIST_OUT})
    set(KX_ICON_SVG ${CMAKE_SOURCE_DIR}/src/gui/widgets/res/app.svg)
    set(KX_ICON_PNGS)
    foreach(size 16 24 32 48 64 128 256)
        set(png ${KX_DIST_OUT}/icons/${size}x${size}/kxgsm.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${KX_DIST_OUT}/icons/${size}x${size}
            COMMAND kxgsm-render-icon ${KX_ICON_SVG} ${size} ${png}
            DEPENDS kxgsm-render-icon ${KX_ICON_SVG}
            VERBATIM)
        list(APPEND KX_ICON_PNGS ${png})
        install(FILES ${png}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(kxgsm_icons ALL DEPENDS ${KX_ICON_PNGS})
    install(FILES ${KX_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME kxgsm.svg)

    foreach(SET CN EN)
        if(TARGET KX_GSM_${SET})
            install(FILES ${KX_DIST_DIR}/org.kxgsm.KX_GSM_${SET}.desktop
                DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        endif()
    endforeach()
    install(FILES ${KX_DIST_DIR}/org.kxgsm.KX_GSM.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${KX_DIST_DIR}/kxgsm-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kxgsm.xml)
endif()

# --- the Debian package ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kxgsm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The KX GSM developers")
set(CPACK_PACKAGE_CONTACT "KX GSM maintainers <maintainers@kxgsm.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "configuration tool for LED message signs on GSM control cards")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps a project of GSM control cards (screen parameters, zones, bound numbers,
settings and messages), builds the cards' short text commands and sends them
over a serial port, straight or through a GSM DTU, or writes them into a
listing to send from a phone. Two desktop programs (Chinese or English
command set) and their command-line tools.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from dpkg-shlibdeps. It cannot see what Qt loads as
# plugins: the SVG icons of the buttons need libqt6svg6's icon engine. The
# Chinese texts of the windows need a CJK font, which no library pulls in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-noto-cjk, fonts-unifont")
# The completions work when sourced by hand; bash-completion loads them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, bash-completion")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
