// Numbers of the resources varnock.rc binds into the program.
#pragma once

// The tool-bar images: nine 32-bit images with alpha side by side, one strip
// per size, the normal and the highlighted form.
#define IDB_TOOLS_NORMAL_24 101
#define IDB_TOOLS_HOT_24 102
#define IDB_TOOLS_NORMAL_36 103
#define IDB_TOOLS_HOT_36 104
#define IDB_TOOLS_NORMAL_48 105
#define IDB_TOOLS_HOT_48 106
