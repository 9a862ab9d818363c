# The medium's description, read when the build is configured: its menu goes
# into every launcher built here, its picture and icon into their resources.
# A description with a fault stops the configuration with the file, the line
# and what is wrong; nothing is built from it. A changed description (or
# picture, or icon) configures the build again by itself.
set(zuk_demo_description "${PROJECT_SOURCE_DIR}/medium/medium.toml")
set(ZUK_MEDIUM_DESCRIPTION "${zuk_demo_description}" CACHE FILEPATH
    "The description of the medium that the launchers are built for")
get_filename_component(ZUK_MEDIUM_DESCRIPTION "${ZUK_MEDIUM_DESCRIPTION}" ABSOLUTE)
# The Zukora demo medium: the build makes part of its content (its PDFs, the
# Windows stand-ins of its programs, the simulator archive).
if(ZUK_MEDIUM_DESCRIPTION PATH_EQUAL zuk_demo_description)
    set(ZUK_DEMO_MEDIUM ON)
else()
    set(ZUK_DEMO_MEDIUM OFF)
endif()
find_program(ZUK_PYTHON3 NAMES python3 HINTS /usr/bin REQUIRED)
set(zuk_description_tools "${PROJECT_SOURCE_DIR}/tools/medium-description")
set(ZUK_MENU_DIR "${CMAKE_BINARY_DIR}/menu")
execute_process(
    COMMAND "${ZUK_PYTHON3}" "${zuk_description_tools}/make_menu.py" write "${ZUK_MEDIUM_DESCRIPTION}" "${ZUK_MENU_DIR}"
    RESULT_VARIABLE zuk_menu_status
    ERROR_VARIABLE zuk_menu_error)
if(NOT zuk_menu_status EQUAL 0)
    string(STRIP "${zuk_menu_error}" zuk_menu_error)
    message(FATAL_ERROR "The medium's description cannot be built:\n${zuk_menu_error}")
endif()
include("${ZUK_MENU_DIR}/medium.cmake")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${ZUK_MEDIUM_DESCRIPTION}" "${ZUK_MEDIUM_PICTURE}" "${ZUK_MEDIUM_ICON}"
    "${zuk_description_tools}/make_menu.py" "${zuk_description_tools}/description.py"
    "${PROJECT_SOURCE_DIR}/medium/launcher/autorun.sh")

# The picture as a GIF of at most 256 colours, the form both launchers'
# bitmaps are decoded from (assets/picture_bitmap.py): a GIF as it is, a PNG
# or BMP turned into one by ImageMagick. The rule is made in the folder of
# the target that uses it; the GIF's path goes into out_var.
function(zuk_medium_picture_gif out_var)
    get_filename_component(ext "${ZUK_MEDIUM_PICTURE}" LAST_EXT)
    string(TOLOWER "${ext}" ext)
    if(ext STREQUAL ".gif")
        set(${out_var} "${ZUK_MEDIUM_PICTURE}" PARENT_SCOPE)
        return()
    endif()
    find_program(ZUK_CONVERT NAMES convert REQUIRED)
    set(gif "${CMAKE_CURRENT_BINARY_DIR}/medium-picture.gif")
    set(${out_var} "${gif}" PARENT_SCOPE)
    # One rule a folder, for all its targets.
    get_property(made DIRECTORY PROPERTY ZUK_MEDIUM_PICTURE_GIF_MADE)
    if(made)
        return()
    endif()
    set_property(DIRECTORY PROPERTY ZUK_MEDIUM_PICTURE_GIF_MADE ON)
    add_custom_command(OUTPUT "${gif}"
        COMMAND "${ZUK_CONVERT}" "${ZUK_MEDIUM_PICTURE}" -strip -colors 256 "GIF:${gif}"
        DEPENDS "${ZUK_MEDIUM_PICTURE}"
        COMMENT "The medium's picture in 256 colours"
        VERBATIM)
endfunction()

# The menu's built-in form compiled into a program (core/menu/BuiltInMenu.h);
# on Linux in a section of its own, where medium-check reads it.
function(zuk_add_menu_text target)
    target_sources(${target} PRIVATE "${ZUK_MENU_DIR}/menu.cpp")
endfunction()
