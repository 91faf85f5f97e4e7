# The browser build's libraries and link settings (scripts/build-web.sh runs it under emcmake).
# BUSGAME_WEB_DEPS holds Bullet and SQLite built with emcc and the header-only libraries;
# BUSGAME_WEB_TARGET picks the page for the browser or the scenario runner for Node.
set(BUSGAME_WEB_DEPS "" CACHE PATH "Bullet, SQLite and the header-only libraries for emcc")
set(BUSGAME_WEB_TARGET browser CACHE STRING "browser (busgame.html) or node (the scenario runner)")
if(NOT EXISTS ${BUSGAME_WEB_DEPS}/lib/libsqlite3.a)
    message(FATAL_ERROR "no browser libraries in '${BUSGAME_WEB_DEPS}': build with scripts/build-web.sh")
endif()

# The game throws and catches (bad content, bad saves): emscripten's exception support is on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its clang reads the coroutines from <experimental/coroutine> (engine/core/coroutine.h) and
# warns about that on every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/libcxx_compat.h")

# The UI's font, at the path the UI reads it from (fonts-dejavu-core), cut for the page to the
# Latin, Greek and Cyrillic letters with punctuation, currency, arrows and mathematical signs (a
# player's name may be typed in any of them): 190 kB instead of 760 kB. Kerning stays in the old
# table the UI's font reader takes, hinting goes (the reader ignores it), and a letter outside the
# cut shows as the font's box for a missing letter.
set(BUSGAME_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(BUSGAME_WEB_FONT_CUT ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
set(BUSGAME_WEB_FONT_LETTERS U+0020-007E,U+00A0-052F,U+1E00-1EFF,U+2000-22FF,U+25A0-25FF,U+FFFD)
if(BUSGAME_WEB_TARGET STREQUAL "browser")
    find_program(BUSGAME_PYFTSUBSET pyftsubset REQUIRED)
    add_custom_command(OUTPUT ${BUSGAME_WEB_FONT_CUT}
        COMMAND ${BUSGAME_PYFTSUBSET} ${BUSGAME_WEB_FONT} --unicodes=${BUSGAME_WEB_FONT_LETTERS}
            --layout-features=kern --legacy-kern --no-hinting --notdef-outline
            --output-file=${BUSGAME_WEB_FONT_CUT}
        DEPENDS ${BUSGAME_WEB_FONT}
        COMMENT "The page's font, cut to the letters it shows")
    add_custom_target(busgame_web_font DEPENDS ${BUSGAME_WEB_FONT_CUT})
endif()

add_library(busgame_web_deps INTERFACE)
target_include_directories(busgame_web_deps SYSTEM INTERFACE ${BUSGAME_WEB_DEPS}/include
    ${BUSGAME_WEB_DEPS}/include/bullet ${BUSGAME_WEB_DEPS}/include/stb)
foreach(lib BulletSoftBody BulletDynamics BulletCollision LinearMath sqlite3)
    target_link_libraries(busgame_web_deps INTERFACE ${BUSGAME_WEB_DEPS}/lib/lib${lib}.a)
endforeach()

# The browser hands out frames one at a time: the game's loop waits for the next in
# WebPlatform::swap_buffers, which Asyncify unwinds and rewinds. Only the functions that can be on
# the stack during that wait are instrumented (every function would cost 3 MB of WebAssembly and
# time at every call): the program's start, the play loop and its frame, the autopilot's loop that
# calls the frame through a std::function, and the wait (emcc warns of a name here that matches
# nothing). A new caller of the frame on that path
# belongs here, or the page stops at its first frame (the browser test's city step shows it).
set(BUSGAME_ASYNCIFY_ONLY
    main
    app::play*
    *Play::frame*
    app::autoplay_career*
    app::autoplay_offroad*
    *play_levels*
    std::__2::__function::__func*app::play*
    engine::WebPlatform::swap_buffers*)
list(JOIN BUSGAME_ASYNCIFY_ONLY "\n" BUSGAME_ASYNCIFY_LINES)
set(BUSGAME_ASYNCIFY_FILE ${CMAKE_BINARY_DIR}/asyncify_only.txt)
file(CONFIGURE OUTPUT ${BUSGAME_ASYNCIFY_FILE} CONTENT "${BUSGAME_ASYNCIFY_LINES}\n")

# The link of the game program: the browser page with the content preloaded, WebGL 2, OpenAL
# over Web Audio and the saves on IndexedDB; or the Node runner on the real file system.
function(busgame_web_program target)
    target_link_options(${target} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=4194304
        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
    if(BUSGAME_WEB_TARGET STREQUAL "node")
        target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
    else()
        set_target_properties(${target} PROPERTIES SUFFIX ".html")
        target_link_options(${target} PRIVATE -sENVIRONMENT=web -sMINIFY_HTML=0 -sASYNCIFY=1
            -sASYNCIFY_ONLY=@${BUSGAME_ASYNCIFY_FILE} -sASYNCIFY_STACK_SIZE=65536 -lopenal -lidbfs.js
            "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
            "SHELL:--preload-file ${BUSGAME_WEB_FONT_CUT}@${BUSGAME_WEB_FONT}"
            "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
            "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/saves_sync.js"
            "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/web/shell.html")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
            ${PROJECT_SOURCE_DIR}/web/pre.js ${PROJECT_SOURCE_DIR}/web/shell.html
            ${PROJECT_SOURCE_DIR}/web/saves_sync.js ${BUSGAME_ASYNCIFY_FILE} ${BUSGAME_WEB_FONT_CUT})
        add_dependencies(${target} busgame_web_font)
    endif()
endfunction()
