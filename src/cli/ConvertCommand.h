// `varnock-cli convert`: any NFO, DIZ or other 8-bit text file as UTF-8 text
// for an editor, or as a web page, each byte as a DOS screen shows it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace varnock {

// varnock-cli convert --to utf8|html [--codepage cp437|cp866|cp1251]
//                     [--out DIR] [--force] FILE...
// `args` exclude the word "convert". Each file becomes "<FILE>.txt" (utf8:
// ScreenTextUtf8) or "<FILE>.html" (html: ScreenTextHtml, titled with the
// file's name) beside it, or the same name in DIR; its bytes through the
// code page, CP437 unless told. Exit status as picture's, less the outputs
// left out: 0 done; 2 bad usage, a file that cannot be read or written, or
// an output that exists without --force (nothing written then).
int RunConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace varnock
