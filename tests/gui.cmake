# Tests of the Qt layers. The render tests paint offscreen; the window tests run under a virtual
# X server (xvfb-run) with a window manager when one is installed, else on Qt's offscreen
# platform. Leaks reported inside Qt and the font libraries under the sanitizers are suppressed
# by lsan_qt.supp (third-party libraries only).
set(zelvart_qt_test_env
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan_qt.supp:print_suppressions=0")

if(TARGET render)
  file(GLOB_RECURSE render_test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/render/*.cc")
  if(render_test_sources)
    add_executable(render_tests ${render_test_sources})
    target_link_libraries(render_tests PRIVATE render GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(render_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
    zelvart_test_pch(render_tests <QGuiApplication> <QImage> <QPainter>)
    target_compile_definitions(render_tests PRIVATE
      ZELVART_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data"
      ZELVART_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
    gtest_discover_tests(render_tests ${zelvart_gtest_discovery}
      PROPERTIES LABELS render TIMEOUT ${zelvart_test_timeout}
                 ENVIRONMENT "${zelvart_qt_test_env}")
  endif()
endif()

if(TARGET gui AND TARGET app)
  file(GLOB_RECURSE gui_test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/gui/*.cc")
  if(gui_test_sources)
    add_executable(gui_tests ${gui_test_sources})
    # Qt's test library delivers key presses the way the window system does (shortcuts too).
    find_package(Qt6 COMPONENTS Test REQUIRED)
    target_link_libraries(gui_tests PRIVATE gui app Qt6::Test GTest::gtest GTest::gmock
                                            GTest::gtest_main)
    target_include_directories(gui_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
    zelvart_test_pch(gui_tests <QApplication> <QComboBox> <QLineEdit> <QMessageBox> <QPushButton>
                               <QWidget>)
    if(TARGET tally)
      target_link_libraries(gui_tests PRIVATE tally)
    endif()
    target_compile_definitions(gui_tests PRIVATE
      ZELVART_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data"
      ZELVART_INSTALL_DIR="${PROJECT_SOURCE_DIR}/install"
      ZELVART_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
    # Each test on a virtual X server of its own with the window manager openbox
    # (tests/with_window_manager.sh): the manager places, activates and focuses the windows as on
    # a user's desktop, and a test that hangs holds up no other. ctest runs the program through
    # the target's emulator, the listing of its tests too.
    find_program(XVFB_RUN xvfb-run)
    if(XVFB_RUN)
      set_property(TARGET gui_tests PROPERTY CROSSCOMPILING_EMULATOR
                   "${XVFB_RUN}" -a -s "-screen 0 1600x1000x24"
                   "${CMAKE_CURRENT_LIST_DIR}/with_window_manager.sh")
    endif()
    gtest_discover_tests(gui_tests ${zelvart_gtest_discovery}
      PROPERTIES LABELS gui TIMEOUT ${zelvart_test_timeout}
                 ENVIRONMENT "${zelvart_qt_test_env}")
  endif()
endif()
