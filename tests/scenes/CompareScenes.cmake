# The generated scenes in assets/ are the generator's output: regenerate and compare.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${GEN}" "${OUT}" RESULT_VARIABLE result OUTPUT_QUIET)
if(result)
  message(FATAL_ERROR "zembrik-make-scenes failed (${result})")
endif()
foreach(scene "ZUV_bicycle_FullSuspension.json" "Stunt Mode.json" "Menu.json" "splash.json"
       "Mini.json")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/scenes/${scene}"
                  "${ASSETS}/scenes/${scene}" RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "assets/scenes/${scene} is not what the generator writes: run "
                        "zembrik-make-scenes assets and commit the result")
  endif()
endforeach()
