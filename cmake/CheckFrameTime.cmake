cmake_minimum_required(VERSION 3.25)
# Fails when the executable, a tool, a benchmark, the game's boot or a test outside the engine's own runs frames of a
# length other than the one game frame (engine::GameFrame): a frame run with a length of its own, a frame-time
# constant, a per-frame update given a number for its length. The engine's own tests (tests/engine) study the loop
# at the lengths they choose; the player's frame-rate option paces only how often frames are drawn.
set(roots "${SOURCE_DIR}/app" "${SOURCE_DIR}/bench" "${SOURCE_DIR}/tools" "${SOURCE_DIR}/src/game" "${SOURCE_DIR}/src/tools"
          "${SOURCE_DIR}/tests")
# The engine tests' fixture offers them frames of any length.
set(exempt "^${SOURCE_DIR}/tests/(engine/|support/EngineTest\\.h$)")
set(patterns
  "FrameLoop::Run(Frame|Frames|Until)[ \\t]*\\("
  "RunFrames[ \\t]*\\([^,()]+,[^)]"
  "constexpr float [A-Za-z_]*(Frame|Step|Tick|Delta)[A-Za-z_]*[ \\t]*=[ \\t]*[0-9]"
  "(Update|Tick)[ \\t]*\\([ \\t]*(0\\.0*[1-9][0-9]*|[1-9][0-9]*\\.[0-9]*)f?[ \\t]*\\)"
  "1\\.0?f?[ \\t]*/[ \\t]*(30|50|60)(\\.0?f?)?[^0-9]")
list(JOIN patterns "|" own_frame_time)
set(failures "")
foreach(root IN LISTS roots)
  file(GLOB_RECURSE files "${root}/*.h" "${root}/*.cpp")
  foreach(file IN LISTS files)
    if(file MATCHES "${exempt}")
      continue()
    endif()
    file(STRINGS "${file}" lines REGEX "${own_frame_time}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      string(REPLACE ";" "" line "${line}")
      list(APPEND failures "${file}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "Frames of a length other than the game frame's (use engine::GameFrame):\n${report}")
endif()
message(STATUS "Everything outside the engine runs the one game frame")
