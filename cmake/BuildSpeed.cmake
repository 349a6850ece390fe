# Build time. The sources of the windows and of the tests parse the same Qt and GoogleTest
# headers and instantiate the same templates, each for itself, which was most of the build:
# they are compiled a few to a unit (unity builds), and under clang they take those headers
# precompiled. daro_model, daro_platform and daro-script get neither: they never include Qt,
# and a header forced on them would hide an include of it. Included from the top-level
# CMakeLists.txt once every target exists.
option(DARO_PRECOMPILE_HEADERS "Precompile Qt's and GoogleTest's headers for the windows and the tests (clang)" ON)
option(DARO_UNITY_BUILD "Compile the windows' and the tests' sources a few to a unit" ON)

# What the windows' sources and the forms uic makes for them include.
set(daro_qt_pch_headers
  <algorithm> <array> <functional> <memory> <optional> <string> <vector>
  <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QLocale> <QtCore/QObject>
  <QtCore/QString> <QtCore/QStringList> <QtCore/QTimer> <QtCore/QVariant>
  <QtGui/QAction> <QtGui/QFontDatabase> <QtGui/QKeyEvent>
  <QtWidgets/QApplication> <QtWidgets/QBoxLayout> <QtWidgets/QCheckBox>
  <QtWidgets/QComboBox> <QtWidgets/QDialog> <QtWidgets/QFrame> <QtWidgets/QGridLayout>
  <QtWidgets/QGroupBox> <QtWidgets/QHeaderView> <QtWidgets/QLabel> <QtWidgets/QLineEdit>
  <QtWidgets/QListWidget> <QtWidgets/QMainWindow> <QtWidgets/QMenu> <QtWidgets/QMessageBox>
  <QtWidgets/QPlainTextEdit> <QtWidgets/QPushButton> <QtWidgets/QSpinBox> <QtWidgets/QStyle>
  <QtWidgets/QTabWidget> <QtWidgets/QToolButton> <QtWidgets/QTreeView> <QtWidgets/QWidget>)
# The tests' own: GoogleTest and the standard headers most of them take.
set(daro_gtest_pch_headers
  <cstdint> <filesystem> <fstream> <functional> <memory> <optional> <set> <string>
  <string_view> <vector>
  <gtest/gtest.h>)
set(daro_ui_test_pch_headers ${daro_qt_pch_headers} ${daro_gtest_pch_headers}
  <QtTest/QSignalSpy> <QtTest/QTest>)

# Only under clang, which reads a precompiled header lazily. g++'s, debug information and
# all, is some 200 MB that every unit reads back whole: that cost nearly what parsing the
# headers did, and building it held up every unit of its target.
function(daro_precompile target)
  if(DARO_PRECOMPILE_HEADERS AND TARGET ${target} AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

function(daro_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON ${ARGN})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a unit the sources are included files, and g++ then warns of every class that
    # uses a type of a source's anonymous namespace, which is what each source means.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Sources of a target compiled together, a group to a unit: GROUP NAME FILE... (paths
# relative to the target's folder). A source in no group is compiled alone. The names a
# source defines outside any class (in an anonymous namespace too) must differ from those
# of the other sources of its group.
function(daro_unity_groups target)
  if(NOT DARO_UNITY_BUILD OR NOT TARGET ${target})
    return()
  endif()
  daro_unity(${target} UNITY_BUILD_MODE GROUP)
  get_target_property(dir ${target} SOURCE_DIR)
  set(group "")
  set(expect_name OFF)
  foreach(item IN LISTS ARGN)
    if(item STREQUAL "GROUP")
      set(expect_name ON)
    elseif(expect_name)
      set(group ${item})
      set(expect_name OFF)
    else()
      set_source_files_properties(${dir}/${item} TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP ${group})
    endif()
  endforeach()
endfunction()

if(DARO_BUILD_UI)
  daro_precompile(daro_ui ${daro_qt_pch_headers})
  # Four units of about the same work, the heaviest sources apart: two cores, and every
  # target after this one waits for it. TWinSoundPlayer.cpp is in none: windows.h's macros
  # would reach the sources after it.
  daro_unity_groups(daro_ui
    GROUP window main/TOkno.cpp main/TSession.cpp common/CommandGuard.cpp
                 common/Application.cpp common/Paths.cpp common/TFileWatch.cpp
    GROUP pages main/TLevelsPage.cpp main/TGlobalsPage.cpp main/TSourceMemo.cpp
                main/TSourcePage.cpp common/TSpinEdit.cpp main/TSoundPlayer.cpp
    GROUP store main/TRecoveryStore.cpp main/TLanguagesPage.cpp common/Platform.cpp
                common/FileChoosers.cpp common/Backup.cpp common/TFileBar.cpp
    GROUP dialogs dialogs/TfrOpcje.cpp dialogs/TfrPliki.cpp dialogs/TfrZmiany.cpp
                  dialogs/TfrCamera.cpp dialogs/TfrInfo.cpp dialogs/TfrItem.cpp
                  dialogs/TfrInne.cpp dialogs/TfrNewLang.cpp dialogs/TfrLayer.cpp
                  common/TEditingDialog.cpp common/Prompts.cpp common/Texts.cpp)

  daro_precompile(ui_tests ${daro_ui_test_pch_headers})
  # Units of about the same size. OknoFixture.h and QtPrinters.h both define PrintTo for
  # QString, so the tests of the main window (the first four groups) and those that take
  # QtPrinters.h sit apart; so do sources that define the same names (kApplyLevel,
  # CaseName, Click, Kind, ...).
  daro_unity_groups(ui_tests
    GROUP window ui/MainWindowTest.cpp ui/WindowTest.cpp ui/FileCheckWindowTest.cpp
                 ui/ManyLevelsTest.cpp ui/ChangesWindowTest.cpp
    GROUP pages ui/LevelsPageTest.cpp ui/LanguagesPageTest.cpp ui/HistoryTest.cpp
                ui/BatchFileTest.cpp
    GROUP work ui/UnsavedWorkTest.cpp ui/RecoveryTest.cpp ui/AudioButtonsTest.cpp
               ui/FileChangedTest.cpp
    GROUP source ui/SourceTextTest.cpp ui/OpenFromDesktopTest.cpp ui/RealBoxesTest.cpp
    GROUP dialogs ui/ItemsDialogTest.cpp ui/CameraDialogTest.cpp ui/ColorDialogTest.cpp
                  ui/PathsDialogTest.cpp ui/PagesTest.cpp ui/TextsTest.cpp
    GROUP stores ui/RecoveryStoreTest.cpp ui/NewLangInfoDialogTest.cpp ui/AudioPlayerTest.cpp
                 ui/WinSoundPlayerTest.cpp support/QtTestMain.cpp)
endif()

if(DARO_BUILD_TESTS)
  daro_precompile(model_tests ${daro_gtest_pch_headers})
  daro_unity_groups(model_tests
    GROUP reading model/ReaderTest.cpp model/ReadWriteFormsTest.cpp model/RoundTripTest.cpp
                  model/OpcjeTest.cpp model/TextDiffTest.cpp
    GROUP values model/CodecsTest.cpp model/ModelTest.cpp model/WriterTest.cpp
                 platform/BackupTest.cpp
    GROUP files model/FileCheckTest.cpp model/WavProbeTest.cpp model/RecoveryCopyTest.cpp
                platform/ProfileReaderTest.cpp platform/LineListTest.cpp platform/PathsTest.cpp
                platform/FileSystemTest.cpp)
endif()

# The fuzz build compiles the model and the platform into its targets, with the fuzzer's
# instrumentation: their plain libraries and daro-script would be built there for nothing.
if(DARO_BUILD_FUZZ AND NOT DARO_BUILD_TESTS AND NOT DARO_BUILD_BENCH AND NOT DARO_BUILD_UI)
  set_target_properties(daro_platform daro_model daro_cli daro-script PROPERTIES
                        EXCLUDE_FROM_ALL ON)
endif()

# The order of a build on two cores. recovery_holder has no class for moc: without
# AUTOMOC it compiles beside daro_ui instead of after it. The widget tests' moc finds
# nothing that needs the programs they link, so it waits for none of them (GoogleTest's
# library among them, built last in the Windows build).
if(TARGET recovery_holder)
  set_target_properties(recovery_holder PROPERTIES AUTOMOC OFF)
endif()
if(TARGET ui_tests)
  set_target_properties(ui_tests PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)
endif()
