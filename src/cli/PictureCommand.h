// `varnock-cli picture`: any NFO, DIZ or other 8-bit text file drawn as the
// picture render --png draws of the notes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace varnock {

// varnock-cli picture [--codepage cp437|cp866|cp1251] [--font vga|vga9|modern]
//                     [--out DIR] [--force] FILE...
// `args` exclude the word "picture". Each file becomes "<FILE>.png" beside
// it, or "<DIR>/<file name>.png": its bytes through the code page (CP437
// unless told), one cell per byte, as wide as its widest line. Exit status
// as render's: 0 done; 1 a picture left out (too large; the others are
// written); 2 bad usage, a file that cannot be read or written, or a
// picture that exists without --force (nothing written then).
int RunPictureCommand(const std::vector<std::string>& args, const CliContext& context, std::ostream& out,
                      std::ostream& err);

}  // namespace varnock
