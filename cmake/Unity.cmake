# Unity builds: each target compiles its sources in batches, each batch one translation unit, so
# the headers and templates a batch shares are parsed and instantiated once: more than half of a
# cold build's compile time, in the plain, sanitized, threaded and web builds alike. The batches
# follow the sources' sorted paths, so a batch holds neighbours of one folder.
#
# What that asks of the code: names at file scope, those in anonymous namespaces too, are unique
# among a target's files; a redefinition error from a Unity/unity_N_cxx.cxx file means two files
# of a batch share one. Rename one, or list its file with coilrun_unity_alone below.
# `-DCOILRUN_UNITY=OFF` builds file by file (and shows a file that leans on an include of a file
# before it in its batch); `-DCOILRUN_UNITY_BATCH=0` puts each target in one batch, which shows
# every clash at once.
option(COILRUN_UNITY "Compile each target's sources in batches (unity build)" ON)
set(COILRUN_UNITY_BATCH 16 CACHE STRING "Source files a unity batch holds at most (0: a whole target)")
if(COILRUN_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${COILRUN_UNITY_BATCH})
endif()

# Files of a target that compile alone, outside its batches (paths from the source root).
function(coilrun_unity_alone target)
    list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE files)
    set_source_files_properties(${files} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The engine's and the game's files that compile alone:
# - g++ takes every file a batch includes for a header, so its -Wsubobject-linkage flags a class
#   holding a type of the file's anonymous namespace (Font's FreeType handles; the coroutine
#   frame of GameBootstrapper::StartRoutine, which holds an awaiter of one);
# - a helper of the same name and signature as one in another file of the target (HexDigit,
#   FromToRotation, kForward): the first file in path order keeps its batch.
set(COILRUN_PLATFORM_CORE_ALONE src/platform/ui/Font.cpp src/platform/render/MaterialLibrary.cpp)
set(COILRUN_GAME_ALONE src/framework/GameBootstrapper.cpp src/level/FallingRotationElement.cpp
                       src/snake/movement/RotationMovement.cpp)
