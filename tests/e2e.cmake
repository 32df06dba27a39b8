# End-to-end checks on the sample drawings (samples/):
#   e2e_samples_current   the committed samples are what their descriptions generate
#   e2e_parts_lists       each sample through the tally and the parts list (in process)
#   e2e_exports           the parts-list drawings' rows and DXF, checked by ezdxf; the sheet of
#                         material symbols rendered
#   e2e_demo              scripts/demo's run of the program (zelvart --script samples/demo.script)
#   e2e_rule_editors      the keyword editor and the colour dialog from the panel, then the demo;
#                         the layout-10 options in the settings file
# Outputs go to <build>/e2e-out.
set(zelvart_e2e_out "${CMAKE_BINARY_DIR}/e2e-out")
# A whole run of the program takes up to a few minutes on a loaded machine, and twice or three
# times that under the sanitizers: the runs' time limit, unless one sets its own.
set(zelvart_e2e_timeout 600)

# zelvart_e2e_test(NAME name [TIMEOUT seconds] COMMAND command...): a test labelled e2e that
# runs the program offscreen with the Qt leak suppressions, within the default time limit or the
# one given; reported as not run while the tally commands of the engine are missing
# (zelvart_tally_commands, set below).
function(zelvart_e2e_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TIMEOUT" "COMMAND")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT ${zelvart_e2e_timeout})
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
  # COST: the runs of the program start before the unit tests, so that a long one does not end
  # the ctest run alone on one core.
  set_tests_properties(${arg_NAME} PROPERTIES LABELS e2e TIMEOUT ${arg_TIMEOUT} COST 100
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/lsan_qt.supp:print_suppressions=0")
  if(NOT zelvart_tally_commands)
    set_tests_properties(${arg_NAME} PROPERTIES DISABLED ON)
  endif()
endfunction()

if(TARGET zelvart_samples)
  add_test(NAME e2e_samples_current
           COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/samples_current.sh"
                   $<TARGET_FILE:zelvart_samples> "${PROJECT_SOURCE_DIR}/samples"
                   "${zelvart_e2e_out}/regenerated")
  set_tests_properties(e2e_samples_current PROPERTIES LABELS e2e)
endif()

if(TARGET sheets AND TARGET rules)
  add_executable(e2e_tests "${CMAKE_CURRENT_LIST_DIR}/e2e/sample_parts_list_test.cc"
                           "${CMAKE_CURRENT_LIST_DIR}/e2e/material_symbols_sheet_test.cc")
  target_link_libraries(e2e_tests PRIVATE sheets rules tally host GTest::gtest GTest::gtest_main)
  target_include_directories(e2e_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
  zelvart_test_pch(e2e_tests)
  target_compile_definitions(e2e_tests PRIVATE
    ZELVART_SAMPLES="${PROJECT_SOURCE_DIR}/samples"
    ZELVART_E2E_OUT="${zelvart_e2e_out}")
  add_test(NAME e2e_parts_lists COMMAND e2e_tests)
  set_tests_properties(e2e_parts_lists PROPERTIES LABELS e2e FIXTURES_SETUP e2e_parts_lists)

  if(TARGET zelvart_sheet_export)
    add_test(NAME e2e_exports
             COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/check_exports.sh"
                     $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}/samples"
                     "${zelvart_e2e_out}")
    set_tests_properties(e2e_exports PROPERTIES LABELS e2e FIXTURES_REQUIRED e2e_parts_lists
      TIMEOUT ${zelvart_e2e_timeout}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan_qt.supp:print_suppressions=0")
  endif()
endif()

# The whole demo needs the tally commands of the engine (range selection and the parts-list
# placement); until they are registered the test is reported as not run.
if(TARGET zelvart AND TARGET zelvart_sheet_export)
  file(GLOB_RECURSE zelvart_command_sources "${PROJECT_SOURCE_DIR}/src/commands/*.cc")
  set(zelvart_tally_commands OFF)
  foreach(source IN LISTS zelvart_command_sources)
    file(STRINGS "${source}" hits REGEX "\"HaniSelect\"")
    if(hits)
      set(zelvart_tally_commands ON)
    endif()
  endforeach()
  zelvart_e2e_test(NAME e2e_demo TIMEOUT 900
                   COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/demo_test.sh" $<TARGET_FILE:zelvart>
                           $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                           "${zelvart_e2e_out}/demo")
  # The rule editors driven from the panel, then the demo's tally with the set they saved.
  zelvart_e2e_test(NAME e2e_rule_editors
                   COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/rule_editors_test.sh" $<TARGET_FILE:zelvart>
                           $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                           "${zelvart_e2e_out}/rule-editors")

  # Layout 10 with a settings file remembering option 3, which it does not offer: option 1, and
  # 集計実行 asks for the range without a box (tests/e2e/layout_option_test.sh).
  zelvart_e2e_test(NAME e2e_layout_option
                   COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/layout_option_test.sh" $<TARGET_FILE:zelvart>
                           $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                           "${zelvart_e2e_out}/layout-option")

  # The cut-plate order sheets of layouts 1, 2, 3, 4 with option 3, 6, 8, 9 and 10, one test each, made at the
  # panel from the shipped templates (tests/e2e/order_sheet_test.sh).
  foreach(sheet_case 1 2 3 4-3 6 8 9 10)
    zelvart_e2e_test(NAME e2e_order_sheet_${sheet_case}
                     COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/order_sheet_test.sh" $<TARGET_FILE:zelvart>
                             $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                             "${zelvart_e2e_out}/order-sheets" ${sheet_case})
  endforeach()

  # The spreadsheet hand-off of layout 1's sheet: a standard install, an installed workbook
  # template and a desktop that cannot take the files (tests/e2e/handoff_test.sh).
  zelvart_e2e_test(NAME e2e_handoff
                   COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/handoff_test.sh" $<TARGET_FILE:zelvart>
                           $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                           "${zelvart_e2e_out}/handoff")

  # Damaged sheet templates refused before the base point, and a plate's three notes in the
  # sheet's PDF (tests/e2e/template_check_test.sh).
  foreach(template_case 1-height 1-no-height 1-width-0 1-width-nan 1-cell-0 6-anchors 7-margin
                        7-margin-nan 7-margin-frame 9-cut 1-notes)
    zelvart_e2e_test(NAME e2e_template_check_${template_case}
                     COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/template_check_test.sh" $<TARGET_FILE:zelvart>
                             $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                             "${zelvart_e2e_out}/template-check" ${template_case})
  endforeach()

  # Layout 10's sheet exported through the drawing export dialog opened by PDF出力
  # (tests/e2e/drawing_export_test.sh).
  zelvart_e2e_test(NAME e2e_drawing_export
                   COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/drawing_export_test.sh" $<TARGET_FILE:zelvart>
                           $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                           "${zelvart_e2e_out}/drawing-export")

  # A tally's commands typed by name on another drawing, and a range selection typed by name
  # without 集計実行's checks passing (tests/e2e/run_drawing_test.sh).
  zelvart_e2e_test(NAME e2e_run_drawing
                   COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/run_drawing_test.sh" $<TARGET_FILE:zelvart>
                           $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                           "${zelvart_e2e_out}/run-drawing")

  # A drawing named relative to the working folder: what is written beside it lands there
  # (tests/e2e/relative_drawing_test.sh).
  zelvart_e2e_test(NAME e2e_relative_drawing
                   COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/relative_drawing_test.sh" $<TARGET_FILE:zelvart>
                           $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                           "${zelvart_e2e_out}/relative-drawing")

  # The numbered order sheets of layout 4 (options 1, 2, 4, 5, 6 and 7), two in one session each,
  # made at the panel from the shipped templates (tests/e2e/layout4_sheet_test.sh).
  foreach(sheet_option 1 2 4 5 6 7)
    zelvart_e2e_test(NAME e2e_layout4_sheet_${sheet_option}
                     COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/layout4_sheet_test.sh" $<TARGET_FILE:zelvart>
                             $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                             "${zelvart_e2e_out}/layout4-sheets" ${sheet_option})
  endforeach()

  # The order sheet by drawing number (layout 11) on samples/marked-plates, then once more for
  # the drawing and the spreadsheet (the hand-off file holds the cells).
  zelvart_e2e_test(NAME e2e_count_sheet
                   COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/count_sheet_test.sh" $<TARGET_FILE:zelvart>
                           $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                           "${zelvart_e2e_out}/count-sheet")
  # Layout 11 on plates with holes drawn in the outline colour and a part drawn twice: every
  # count text counts on its plate's row (tests/e2e/count_sheet_holes_test.sh).
  zelvart_e2e_test(NAME e2e_count_sheet_holes
                   COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/count_sheet_holes_test.sh" $<TARGET_FILE:zelvart>
                           $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                           "${zelvart_e2e_out}/count-sheet-holes")

  # The layout-5 sheets, one test per option (tests/e2e/layout5_sheet_test.sh).
  foreach(l5_option 1 2 3)
    zelvart_e2e_test(NAME e2e_layout5_option${l5_option}
                     COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/layout5_sheet_test.sh" $<TARGET_FILE:zelvart>
                             $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                             "${zelvart_e2e_out}/layout5" ${l5_option})
  endforeach()

  # The order sheets of layouts 12 and 13 from the shipped templates (tests/e2e/sheet_12_13_test.sh).
  foreach(sheet_layout 12 13)
    zelvart_e2e_test(NAME e2e_order_sheet_${sheet_layout}
                     COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/sheet_12_13_test.sh" $<TARGET_FILE:zelvart>
                             $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                             "${zelvart_e2e_out}/order-sheets/${sheet_layout}" ${sheet_layout})
  endforeach()
  # Layout 13 on the sample filled up to 255 layers: one box for the layers it cannot add.
  zelvart_e2e_test(NAME e2e_order_sheet_13_full_layers
                   COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/sheet_12_13_test.sh" $<TARGET_FILE:zelvart>
                           $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                           "${zelvart_e2e_out}/order-sheets/13-full" 13 full)

  # A sheet of 1, 24 and 1 400 pages on a generated drawing saved as DXF: printed and saved as
  # CSV from the reopened file as from the native one (tests/e2e/sheet_dxf_round_trip_test.sh).
  if(TARGET zelvart_generated_drawing)
    # The 1 400 pages take the longest of all the tests: the largest time limit allowed.
    foreach(plates 15 360 21000)
      if(plates EQUAL 21000)
        set(round_trip_timeout ${zelvart_test_timeout_max})
      else()
        set(round_trip_timeout ${zelvart_e2e_timeout})
      endif()
      zelvart_e2e_test(NAME e2e_sheet_dxf_round_trip_${plates} TIMEOUT ${round_trip_timeout}
                       COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/sheet_dxf_round_trip_test.sh"
                               $<TARGET_FILE:zelvart> $<TARGET_FILE:zelvart_sheet_export>
                               $<TARGET_FILE:zelvart_generated_drawing> "${PROJECT_SOURCE_DIR}"
                               "${zelvart_e2e_out}/sheet-dxf" ${plates})
    endforeach()
    # The 21 000 plates are a scale test: run in the optimised build, first of all, and left out
    # of the sanitizer build's run (its test preset excludes the label "scale").
    set_tests_properties(e2e_sheet_dxf_round_trip_21000 PROPERTIES LABELS "e2e;scale" COST 1000)
    # A layout-8 run's 工事名 typed at the base point, DXF出力 at the cut-plate prompt and the
    # cut plates of an undone sheet (tests/e2e/values_when_used_test.sh).
    zelvart_e2e_test(NAME e2e_values_when_used
                     COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/values_when_used_test.sh"
                             $<TARGET_FILE:zelvart> $<TARGET_FILE:zelvart_sheet_export>
                             $<TARGET_FILE:zelvart_generated_drawing> "${PROJECT_SOURCE_DIR}"
                             "${zelvart_e2e_out}")
  endif()

  # The layout-7 sketch sheet (tests/e2e/layout7_sheet_test.sh).
  zelvart_e2e_test(NAME e2e_layout7_sheet
                   COMMAND "${CMAKE_CURRENT_LIST_DIR}/e2e/layout7_sheet_test.sh" $<TARGET_FILE:zelvart>
                           $<TARGET_FILE:zelvart_sheet_export> "${PROJECT_SOURCE_DIR}"
                           "${zelvart_e2e_out}/layout7")
endif()
