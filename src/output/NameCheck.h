// The one check every file name built from the record passes before a file
// is written under it.
#pragma once

#include <string>

#include "output/Dialogs.h"

namespace varnock {

// Names from the record are UTF-8, as the file system takes them.
// Empty when `name` is a plain file name (IsPlainFileName); otherwise
// why no file is made under it: "Can't create file "<name>": a file name may
// not hold \ / : * ? " < > | or a control character." (for "", "." and ".."
// "... may not be empty, "." or ".."."), the name with its control
// characters written \xNN.
std::string FileNameRefusal(const std::string& name);

// True when `name` is a plain file name. Otherwise shows its
// FileNameRefusal in an "Error" box and returns false: a name out of the
// record must never reach another folder than the one the user chose, nor be
// a name that Windows cannot store. The user changes the field; there is no
// going on under that name.
bool AcceptFileName(Dialogs& dialogs, const std::string& name);

}  // namespace varnock
