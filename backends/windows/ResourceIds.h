/* Resource identifiers of Setup.exe, shared by Setup.rc and the program. */
#pragma once

#define ZUK_ICON_GROUP 1
#define ZUK_ICON_IMAGE 30001
#define ZUK_VERSION_INFO 1
#define ZUK_BACKGROUND_PICTURE 101
#define ZUK_MENU 201
