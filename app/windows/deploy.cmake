# The program's folder on Windows, as `cmake --install` lays it out and the
# installer packs it (scripts/package-windows.sh): the program, the Qt
# libraries and plugins it and its help viewer load, the compiler's run-time
# libraries, Qt's French texts, the help and qt.conf, all in one folder.
#
# Qt's own deployment tool is not needed: the list is short and fixed.

set(qt_bin "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
set(qt_plugins "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
# Qt's translations are the build machine's in a cross build (the .qm files
# are the same on every system).
if(CMAKE_CROSSCOMPILING)
  set(default_translations "${QT_HOST_PATH}/share/qt6/translations")
else()
  set(default_translations "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
endif()
set(PULSIDOR_QT_TRANSLATIONS "${default_translations}" CACHE PATH
  "Where Qt's French translations (qtbase_fr.qm, assistant_fr.qm, qt_help_fr.qm) are taken from")

install(TARGETS pulsidor RUNTIME DESTINATION .)

# The help viewer and the Qt libraries that it and the program load.
install(PROGRAMS "${qt_bin}/assistant.exe" DESTINATION .)
foreach(library Core Gui Widgets PrintSupport Svg Help Sql Network)
  install(FILES "${qt_bin}/Qt6${library}.dll" DESTINATION .)
endforeach()
foreach(plugin platforms/qwindows styles/qwindowsvistastyle imageformats/qsvg
               imageformats/qico imageformats/qjpeg iconengines/qsvgicon sqldrivers/qsqlite)
  get_filename_component(folder "${plugin}" DIRECTORY)
  install(FILES "${qt_plugins}/${plugin}.dll" DESTINATION "${folder}")
endforeach()

# The compiler's run-time libraries: MinGW's three, or Microsoft's.
if(MINGW)
  foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${runtime}
      OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
      # Debian's MinGW keeps the threads library apart from the compiler's.
      find_file(found_${runtime} ${runtime}
        PATHS /usr/x86_64-w64-mingw32/lib "${qt_bin}"
        NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
      set(found "${found_${runtime}}")
    endif()
    if(NOT EXISTS "${found}")
      message(FATAL_ERROR "${runtime} not found beside the compiler")
    endif()
    install(FILES "${found}" DESTINATION .)
  endforeach()
elseif(MSVC)
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
  include(InstallRequiredSystemLibraries)
endif()

# French whatever the language of Windows: the program and the viewer load
# these from their own folder (qt.conf).
foreach(catalogue qtbase_fr assistant_fr qt_help_fr)
  install(FILES "${PULSIDOR_QT_TRANSLATIONS}/${catalogue}.qm" DESTINATION .)
endforeach()
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/windows/qt.conf" DESTINATION .)
install(FILES ${PULSIDOR_HELP_FILES} DESTINATION .)
install(FILES "${PULSIDOR_ICON_FILE}" DESTINATION .)

# The installer's description (scripts/package-windows.sh packs the folder
# with wixl): version and publisher from the project.
set(VERSION "${PROJECT_VERSION}")
set(PUBLISHER "${PULSIDOR_PUBLISHER}")
set(HOMEPAGE "https://www.pulsidor-cardio.fr")
set(CONTACT "jm.delorme@pulsidor-cardio.fr")
configure_file("${PROJECT_SOURCE_DIR}/resources/windows/pulsidor.wxs.in"
  "${PROJECT_BINARY_DIR}/installer/pulsidor.wxs" @ONLY)
