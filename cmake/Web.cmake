# The browser build (emscripten, WebGL2): only what the page needs, the engine without its
# desktop back ends plus src/platform/web, the game, and apps/coilweb. scripts/web configures it
# into build-web/ with emcmake. No emscripten port is used (they download): the libraries come
# from the toolchain's own cache, the headers of glm, nlohmann-json, fmt and stb from Debian's
# packages through a folder of links (adding /usr/include itself would pull in glibc's headers).

find_program(COILRUN_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT COILRUN_PYTHON)
    message(FATAL_ERROR "the web build needs /usr/bin/python3 with fontTools (python3-fonttools)")
endif()

# Exceptions the game catches need real wasm exceptions; every object and the link agree.
add_compile_options(-Wall -Wextra -Werror -fwasm-exceptions)
add_link_options(-fwasm-exceptions)

set(web_headers ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dep glm nlohmann fmt stb)
    if(NOT EXISTS /usr/include/${dep})
        message(FATAL_ERROR "the web build needs the headers in /usr/include/${dep}")
    endif()
    file(CREATE_LINK /usr/include/${dep} ${web_headers}/${dep} SYMBOLIC)
endforeach()
add_library(web_system_headers INTERFACE)
# stb's headers are named without their folder (<stb_image.h>), as pkg-config gives them.
target_include_directories(web_system_headers SYSTEM INTERFACE ${web_headers} ${web_headers}/stb)
# fmt compiles into each user: Debian ships its sources as headers (format-inl.h).
target_compile_definitions(web_system_headers INTERFACE FMT_HEADER_ONLY GLM_ENABLE_EXPERIMENTAL)

# Parsing the standard library, glm, fmt and nlohmann-json is most of each file's compile time
# with em++: each library target parses them once, into a precompiled header.
set(web_common_headers <algorithm> <cmath> <cstdint> <filesystem> <functional> <map> <memory>
    <optional> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp> <fmt/format.h> <nlohmann/json.hpp>)
# Without its time stamp a precompiled header is the same file at every build, so ccache can
# hash it (scripts/web sets the matching sloppiness).
set(web_pch_options "SHELL:-Xclang -fno-pch-timestamp")

# The page's files, as the browser sees them in its in-memory file system.
set(COILRUN_WEB_ASSETS /assets)
set(COILRUN_WEB_FONT /font/ui.ttf)

file(GLOB_RECURSE core_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
list(FILTER core_sources EXCLUDE REGEX "/platform/(gl|sdl|openal|web)/")
# The desktop's text goes through FreeType and fontconfig; the browser's through stb_truetype
# (src/platform/web/StbFont.cpp implements the same Font).
list(FILTER core_sources EXCLUDE REGEX "/platform/ui/Font\\.cpp$")
set(web_text_sources ${CMAKE_SOURCE_DIR}/src/platform/web/StbFont.cpp
                     ${CMAKE_SOURCE_DIR}/src/platform/web/StbLibraries.cpp)
add_library(platform_core STATIC ${core_sources} ${web_text_sources})
target_include_directories(platform_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(platform_core PUBLIC web_system_headers)
target_compile_definitions(platform_core PRIVATE COILRUN_WEB_FONT="${COILRUN_WEB_FONT}")
target_precompile_headers(platform_core PRIVATE ${web_common_headers})
target_compile_options(platform_core PRIVATE ${web_pch_options})
# The stb implementations are third-party code: compiled once, alone (out of the unity batches),
# without our warning flags.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/web/StbLibraries.cpp
                            PROPERTIES COMPILE_OPTIONS "-w" SKIP_PRECOMPILE_HEADERS ON
                                       SKIP_UNITY_BUILD_INCLUSION ON)
coilrun_unity_alone(platform_core ${COILRUN_PLATFORM_CORE_ALONE})

# The renderer without EGL: the page's WebGL2 context is made by the web back end.
file(GLOB gl_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/gl/*.cpp)
list(FILTER gl_sources EXCLUDE REGEX "/gl/Offscreen[A-Za-z]*\\.cpp$")
add_library(platform_gl STATIC ${gl_sources})
target_link_libraries(platform_gl PUBLIC platform_core)

add_library(platform_openal STATIC ${CMAKE_SOURCE_DIR}/src/platform/openal/OpenAlBackend.cpp)
target_link_libraries(platform_openal PUBLIC platform_core)

# The page's window, input, time and storage over emscripten's html5.h.
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
list(REMOVE_ITEM web_sources ${web_text_sources})
add_library(platform_web STATIC ${web_sources})
target_link_libraries(platform_web PUBLIC platform_core)

file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER game_sources EXCLUDE REGEX "/src/platform/")
add_library(game STATIC ${game_sources})
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(game PUBLIC platform_core)
# Its routines are coroutines, and this clang warns that libc++ 13's <experimental/coroutine>
# (the one core/Coroutine.h falls back to) is going away.
target_compile_options(game PRIVATE -Wno-deprecated-experimental-coroutine)
target_precompile_headers(game PRIVATE ${web_common_headers})
target_compile_options(game PRIVATE ${web_pch_options})
target_compile_definitions(game PUBLIC COILRUN_VERSION="${PROJECT_VERSION}"
                                PRIVATE COILRUN_SOURCE_ASSETS="${COILRUN_WEB_ASSETS}")
coilrun_unity_alone(game ${COILRUN_GAME_ALONE})

# The UI font: the CJK face cut down to the characters the game can show (every text in the
# assets and in the code), so the page carries tens of kilobytes instead of megabytes.
set(COILRUN_CJK_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH
    "the CJK font the web build's UI font is cut from")
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
set(web_font_dir ${CMAKE_BINARY_DIR}/font)
add_custom_command(
    OUTPUT ${web_font_dir}/ui.ttf
    COMMAND ${COILRUN_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web-font-subset.py
            --font ${COILRUN_CJK_FONT} --out ${web_font_dir}/ui.ttf
            --texts ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/src
    DEPENDS ${text_sources} ${CMAKE_SOURCE_DIR}/scripts/web-font-subset.py
    COMMENT "Cutting the UI font to the game's characters"
    VERBATIM)
add_custom_target(web_font DEPENDS ${web_font_dir}/ui.ttf)

add_subdirectory(apps/coilweb)
