// Which file an open handle reaches, in the Win32 sources of this folder:
// the volume's serial and the file's index. Included only by them.
#pragma once

#include <windows.h>

#include "platform/FileFacts.h"

namespace varnock {

// The system's whole-file query asks the volume for its serial every time,
// which some Windows implementations answer slowly (half a millisecond a
// file); here the index comes from the file alone and the serial of each
// volume is asked for once a process. False when the handle names no file
// on a volume.
bool IdentityOfHandle(HANDLE handle, FileIdentity& identity);

}  // namespace varnock
