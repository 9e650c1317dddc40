# Shared pieces of the build: precompiled Qt headers and the test registration.

# The Qt headers almost every unit includes, compiled once per target.
set(TV_PCH_HEADERS
  <QString> <QStringList> <QVariant> <QDate> <QDateTime> <QList> <QHash> <QMap>
  <QObject> <QDebug> <QSqlDatabase> <QSqlQuery> <QSqlError> <QSqlRecord>
  <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QLayout>
  <vector> <memory> <functional> <optional>)

function(tv_precompile target)
  target_precompile_headers(${target} PRIVATE ${TV_PCH_HEADERS})
endfunction()

# The moc step of a target must run again when the target gains a source with Q_OBJECT (or a
# source that includes its own .moc), which the moc step's own dependencies do not see on an
# incremental build: a changed list of globbed sources drops its timestamp.
function(tv_refresh_moc_on_new_sources target sources)
  set(source_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(previous_sources "")
  if(EXISTS ${source_list})
    file(READ ${source_list} previous_sources)
  endif()
  if(NOT previous_sources STREQUAL "${sources}")
    file(WRITE ${source_list} "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# One test executable per test folder: every tst_*.cpp of the folder, run by CTest on the
# offscreen platform, with the time zone and locale pinned. A folder named in
# TV_SERVER_TEST_FOLDERS (tests/CMakeLists.txt) runs a second time with its books on a private
# PostgreSQL server: the CTest entry <name>_server (TV_TEST_ENGINE).
function(tv_add_test_folder name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  tv_refresh_moc_on_new_sources(${name} "${sources}")
  target_link_libraries(${name} PRIVATE tv_test_support ${ARGN} tv_warnings)
  tv_precompile(${name})
  add_test(NAME ${name} COMMAND ${name})
  set(test_environment "QT_QPA_PLATFORM=offscreen;TZ=Pacific/Auckland;LC_ALL=C.UTF-8;LANG=C.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${test_environment}" TIMEOUT 900)
  if(name IN_LIST TV_SERVER_TEST_FOLDERS)
    add_test(NAME ${name}_server COMMAND ${name})
    set_tests_properties(${name}_server PROPERTIES
      ENVIRONMENT "${test_environment};TV_TEST_ENGINE=postgresql" TIMEOUT 900)
  endif()
endfunction()
