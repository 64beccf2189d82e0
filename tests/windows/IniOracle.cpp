// Our INI files against the system's profile functions: each case's bytes
// are read through IniFile and through GetPrivateProfileStringA /
// GetPrivateProfileIntA, and each write is made once through IniFile and
// once through WritePrivateProfileStringA. Every disagreement is printed
// and ends the oracle non-zero, except the few the table names: there our
// rule is the one IniFile.h states and the system's differs, and the
// oracle checks that both still answer as the table says. Run by
// scripts/windows-check.sh under a Windows-1251 ANSI page; under another
// page the cases with bytes above 0x7F are left out and named.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/ExeFolder.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "platform/Win32Text.h"

namespace varnock {
namespace {

// How the answers came out: alike on both sides, apart where the table
// says they part, or failed.
struct Tally {
  int alike = 0, apart = 0, failed = 0;
} tally;

void Fail(const std::string& what) {
  std::printf("FAIL %s\n", what.c_str());
  ++tally.failed;
}
void Alike(bool ok, const std::string& what) {
  if (!ok) return Fail(what);
  std::printf("same %s\n", what.c_str());
  ++tally.alike;
}
void Apart(bool ok, const std::string& what) {
  if (!ok) return Fail(what);
  std::printf("diff %s\n", what.c_str());
  ++tally.apart;
}

// What the profile functions give for a missing key; no value in the
// table reads as either.
const char* const kDefault = "<none>";
const char* const kOtherDefault = "<other>";
// The program reads with a buffer of the value limit and its NUL.
constexpr DWORD kBuffer = static_cast<DWORD>(kIniValueLimit) + 1;

// The table is written in UTF-8; the files and names are Windows-1251.
std::string Cp1251(const std::string& utf8) {
  const std::wstring wide = Utf16From(utf8);
  const int n =
      ::WideCharToMultiByte(1251, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(1251, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// The UTF-16 bytes of the UTF-8 text, little- or big-endian.
std::string Utf16Bytes(const std::string& utf8, bool big) {
  const std::wstring wide = Utf16From(utf8);
  std::string out;
  for (wchar_t c : wide) {
    const auto low = static_cast<char>(c & 0xFF), high = static_cast<char>((c >> 8) & 0xFF);
    out += big ? high : low;
    out += big ? low : high;
  }
  return out;
}
std::string Utf16LeBytes(const std::string& utf8) { return Utf16Bytes(utf8, false); }
std::string Utf16BeBytes(const std::string& utf8) { return Utf16Bytes(utf8, true); }

bool HasHighBytes(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > 0x7F) return true;
  return false;
}

// Bytes shown as the table would write them: printable ASCII as it is,
// the rest escaped.
std::string Shown(const std::string& bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  if (out.size() > 120) out = out.substr(0, 100) + "...(" + std::to_string(bytes.size()) + " bytes)";
  return out + "\"";
}

// Files are written and read with the W calls, so the oracle's own file
// handling depends on neither side.
void PutFile(const std::string& path, const std::optional<std::string>& bytes) {
  ::DeleteFileW(Utf16From(path).c_str());
  if (!bytes) return;
  FILE* file = _wfopen(Utf16From(path).c_str(), L"wb");
  if (file == nullptr) {
    Fail("write " + path);
    return;
  }
  std::fwrite(bytes->data(), 1, bytes->size(), file);
  std::fclose(file);
}

std::optional<std::string> FileBytes(const std::string& path) {
  FILE* file = _wfopen(Utf16From(path).c_str(), L"rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
  std::fclose(file);
  return bytes;
}

// The system's side. The A calls take the path in the ANSI page, so it
// must have an exact form there.
struct System {
  std::string path;  // ANSI

  std::string Read(const std::string& section, const std::string& key, const char* def) const {
    std::string buffer(kBuffer, '\0');
    const DWORD n = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), def, buffer.data(), kBuffer, path.c_str());
    buffer.resize(n);
    return buffer;
  }
  bool HasKey(const std::string& section, const std::string& key) const {
    return Read(section, key, kDefault) != kDefault || Read(section, key, kOtherDefault) != kOtherDefault;
  }
  // The system names no call for this; a section found gives its keys,
  // so the table asks it only of sections that hold keys (and of missing
  // ones).
  bool HasSection(const std::string& section) const {
    std::string keys(1 << 16, '\0');
    return ::GetPrivateProfileSectionA(section.c_str(), keys.data(), static_cast<DWORD>(keys.size()), path.c_str()) > 0;
  }
  int ReadInteger(const std::string& section, const std::string& key, int def) const {
    return static_cast<int>(::GetPrivateProfileIntA(section.c_str(), key.c_str(), def, path.c_str()));
  }
  void Write(const std::string& section, const std::string& key, const std::string& value) const {
    if (::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str()) == 0)
      Fail("WritePrivateProfileStringA " + Shown(section) + " " + Shown(key) + " fails");
    // Makes the system put what it holds on disk.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
  }
};

std::optional<std::string> AnsiPath(const std::string& utf8) {
  const std::wstring wide = Utf16From(utf8);
  BOOL lossy = FALSE;
  const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, nullptr, &lossy);
  if (n <= 0 || lossy) return std::nullopt;
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

// One question asked of a file: the key's value, or with no key whether
// the section is there. Where the system answers otherwise on purpose,
// `differs` says why and `ours` is what IniFile reads (kDefault for
// missing), or `ourInteger` what ReadInteger reads where only the integer
// rules part.
struct Query {
  std::string section;
  std::optional<std::string> key;
  const char* differs = nullptr;
  std::string ours;
  std::optional<int> ourInteger;
  // The system's answer depends on what lies past the file's last byte in
  // its memory: ours is held to its value, the system's is only shown.
  bool systemUndefined = false;
  // The default both readers are given.
  std::string def = kDefault;
};

Query Key(std::string section, std::string key) {
  Query q;
  q.section = std::move(section);
  q.key = std::move(key);
  return q;
}
Query Section(std::string section) {
  Query q;
  q.section = std::move(section);
  return q;
}
Query WithDefault(Query query, std::string def) {
  query.def = std::move(def);
  return query;
}
Query Differs(Query query, const char* why, std::string ours) {
  query.differs = why;
  query.ours = std::move(ours);
  return query;
}
Query MayDiffer(Query query, const char* why, std::string ours) {
  query = Differs(std::move(query), why, std::move(ours));
  query.systemUndefined = true;
  return query;
}
Query IntegerDiffers(Query query, const char* why, int ours) {
  query.differs = why;
  query.ourInteger = ours;
  return query;
}

std::string Asked(const Query& q) {
  if (!q.key) return "section " + Shown(q.section);
  return "[" + Shown(q.section) + "] " + Shown(*q.key) + (q.def == kDefault ? "" : " default " + Shown(q.def));
}

// Asks one question of both readers over the same file.
void Ask(const std::string& label, const std::string& path, const System& system, const Query& q) {
  const IniFile ini(path);
  const std::string what = label + ": " + Asked(q);
  if (!q.key) {
    const bool mine = ini.HasSection(q.section), theirs = system.HasSection(q.section);
    Alike(mine == theirs, what + (mine ? " is there" : " is missing") + (mine == theirs ? "" : " (system: not so)"));
    return;
  }
  if (q.ourInteger) {
    const int mine = ini.ReadInteger(q.section, *q.key, -5), theirs = system.ReadInteger(q.section, *q.key, -5);
    Apart(mine == *q.ourInteger && theirs != mine, what + " ReadInteger " + std::to_string(mine) +
                                                       ", GetPrivateProfileIntA " + std::to_string(theirs) + " (" +
                                                       q.differs + ")");
    return;
  }
  const std::string mine = ini.ReadString(q.section, *q.key, q.def);
  const std::string theirs = system.Read(q.section, *q.key, q.def.c_str());
  if (q.differs) {
    Apart(mine == q.ours && (q.systemUndefined || theirs != q.ours),
          what + " reads " + Shown(mine) + ", the system " + Shown(theirs) + " (" + q.differs + ")");
    return;
  }
  Alike(mine == theirs, what + " reads " + Shown(mine) + (mine == theirs ? "" : ", the system " + Shown(theirs)));
  if (q.def != kDefault) return;
  const bool hasMine = ini.HasKey(q.section, *q.key), hasTheirs = system.HasKey(q.section, *q.key);
  if (hasMine != hasTheirs) Fail(what + " HasKey " + (hasMine ? "true" : "false") + ", the system not");
  // Text that starts unlike a number is the default to ours and 0 to the
  // system everywhere; the integers case pins that down once.
  if (!mine.empty() && mine != kDefault && std::string("+-0123456789").find(mine[0]) == std::string::npos) return;
  const int a = ini.ReadInteger(q.section, *q.key, -5), b = system.ReadInteger(q.section, *q.key, -5);
  if (a != b) Fail(what + " ReadInteger " + std::to_string(a) + ", GetPrivateProfileIntA " + std::to_string(b));
}

// --- Reading -------------------------------------------------------------

struct ReadCase {
  const char* name;
  std::optional<std::string> bytes;  // none: no file at all
  std::vector<Query> queries;
};

// The same lines, each ended by the next of `ends` in turn.
std::string Joined(const std::vector<std::string>& lines, const std::vector<std::string>& ends) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += lines[i] + ends[i % ends.size()];
  return out;
}

std::vector<ReadCase> ReadCases() {
  const std::vector<std::string> plain = {"[S]", "a=1", "b=2", "[T]", "c=3"};
  const std::vector<Query> plainQueries = {Key("S", "a"), Key("S", "b"), Key("T", "c"), Key("S", "c"), Section("T")};
  const std::string longValue = [] {
    std::string v;
    for (int i = 0; v.size() < 3000; ++i) v += static_cast<char>('a' + i % 26);
    return v;
  }();
  const std::string cyr = "[Раздел]\r\nИмя=Значение\r\nЯщик = ящик \r\n";
  const char controls[] = "[S]\r\nnb=x\xA0\r\nu=\x98y\r\nz=a\0b\r\n";
  const std::string beyond = "[Раздел]\r\nключ=ёлка € 中 ẞ\r\n";
  // A lone byte after the last whole code unit of UTF-16.
  const auto oddLastByte = [](const char* name, const std::string& mark, bool big) {
    return ReadCase{
        name,
        mark + Utf16Bytes("[S]\r\nk=v\r\nlast=x", big) + "y",
        {Key("S", "k"),
         MayDiffer(Key("S", "last"),
                   "ours reads a lone last byte as '?', the system as a character made with whatever follows it",
                   "x?")}};
  };
  const char nulNames[] = "[S\0x]\r\nk=1\r\n[T \0y]\r\nk=2\r\n[U]\r\nke\0y=3\r\n[\0z]\r\nk=4\r\n";
  return {
      {"a project whose values hold = ; [",
       "[Project]\r\nTitle=a=b;c[d]\r\nPath=C:\\x;y\r\nNote=[not a section]\r\n[Other] ;note\r\nk=v\r\n",
       {Key("Project", "Title"), Key("PROJECT", "title"), Key("Project", "Path"), Key("Project", "Note"),
        Key("Other", "k"), Section("Other")}},
      {"a key repeated in a section", "[S]\r\nk=1\r\nK=2\r\nk=3\r\n", {Key("S", "k")}},
      {"a section repeated",
       "[S]\r\na=1\r\n[T]\r\nt=1\r\n[s]\r\na=2\r\nb=3\r\n",
       {Key("S", "a"), Key("S", "b"), Key("T", "t"), Section("S")}},
      {"keys before the first section", "top=1\r\n[S]\r\nk=2\r\n", {Key("", "top"), Key("S", "top"), Key("", "k")}},
      {"a [] header", "[S]\r\nk=1\r\n[]\r\nempty=2\r\n", {Key("", "empty"), Key("S", "empty"), Key("S", "k")}},
      {"a [] header first", "[]\r\nx=1\r\n", {Key("", "x")}},
      {"blanks and tabs around names and values",
       " \t[S]\t \r\n \tkey\t = \t value \t\r\nvt=\v\f x \x1A\r\n",
       {Key("S", "key"), Key(" S\t", "\tkey "), Key("S", "vt")}},
      {"section headers",
       "[ S\t]\r\nk=1\r\n[a]b]\r\nk=2\r\n[open\r\nk=3\r\n[c]=[d]\r\nk=4\r\n",
       {Key("S", "k"), Section("S"), Key("a]b", "k"), Key("a", "k"), Key("S", "[open"), Section("open"),
        Key("c]=[d", "k"), Key("c", "k")}},
      {"quoted values",
       "[Q]\r\nd=\"a b\"\r\ns='a'\r\nmixed=\"a'\r\none=\"\r\nempty=\"\"\r\nout= \"x\" \r\n"
       "inner=\"a\"b\"\r\ntail=x\"\r\nblank=\" x \"\r\n",
       {Key("Q", "d"), Key("Q", "s"), Key("Q", "mixed"), Key("Q", "one"), Key("Q", "empty"), Key("Q", "out"),
        Key("Q", "inner"), Key("Q", "tail"), Key("Q", "blank")}},
      {"LF line ends", Joined(plain, {"\n"}), plainQueries},
      {"CR line ends", Joined(plain, {"\r"}), plainQueries},
      {"CRLF line ends", Joined(plain, {"\r\n"}), plainQueries},
      {"mixed line ends", Joined(plain, {"\r", "\n", "\r\n", "\n\r"}), plainQueries},
      {"no final line end", "[S]\r\nlast=end", {Key("S", "last")}},
      {"values at and past the limit",
       "[L]\r\nv=" + longValue + "\r\nw=1\r\nat=" + longValue.substr(0, 2047) + "\r\npast=" +
           longValue.substr(0, 2048) + "\r\nq=\"" + longValue + "\"\r\nq2=\"" + longValue.substr(0, 2047) + "\"\r\n",
       {Key("L", "v"), Key("L", "w"), Key("L", "at"), Key("L", "past"), Key("L", "q"),
        Differs(Key("L", "q2"),
                "a quoted value that just fills the buffer with its closing quote loses its last byte to the system",
                longValue.substr(0, 2047))}},
      {"an empty key name", "[S]\r\n=1\r\n = 2\r\n", {Key("S", ""), Key("S", " ")}},
      {"keys without =", "[S]\r\nbare\r\nbare=1\r\nalone\r\n", {Key("S", "bare"), Key("S", "alone")}},
      {"empty values", "[S]\r\ne=\r\nb=   \r\n", {Key("S", "e"), Key("S", "b")}},
      {"comment lines", "[S]\r\n;k=1\r\n; note\r\nk=2\r\n", {Key("S", "k"), Key("S", ";k"), Key("S", "; note")}},
      {"integers",
       "[N]\r\na=42\r\nb= -7 \r\nc=\"12\"\r\nd=0\r\nhex=0x10\r\ndollar=$1F\r\ntrail=12abc\r\nword=abc\r\n",
       {Key("N", "a"), Key("N", "b"), Key("N", "c"), Key("N", "d"), Key("N", "none"), Key("N", "hex"),
        IntegerDiffers(Key("N", "dollar"), "ours takes $ hex, the system's reader none", 31),
        IntegerDiffers(Key("N", "trail"), "ours reads a whole integer or the default, the system a number's start", -5),
        IntegerDiffers(Key("N", "word"), "ours reads the default for text, the system 0", -5)}},
      // Names match without regard to the case of A..Z alone: a Cyrillic
      // name in another case is another name, to both.
      {"Windows-1251 names and values",
       Cp1251(cyr),
       {Key(Cp1251("Раздел"), Cp1251("Имя")), Key(Cp1251("Раздел"), Cp1251("Ящик")),
        Key(Cp1251("раздел"), Cp1251("Имя")), Key(Cp1251("Раздел"), Cp1251("ИМЯ")),
        Key(Cp1251("Раздел"), Cp1251("ящик")), Section(Cp1251("раздел"))}},
      {"no-break space, 0x98 and NUL in values",
       std::string(controls, sizeof controls - 1),
       {Key("S", "nb"), Key("S", "u"), Key("S", "z")}},
      {"a missing file", std::nullopt, {Key("S", "a"), Key("", "a"), Section("S")}},
      {"an empty file", "", {Key("S", "a"), Key("", "a"), Section("S")}},
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF" + beyond,
       {Key(Cp1251("Раздел"), Cp1251("ключ")), Section(Cp1251("Раздел"))}},
      {"UTF-8 with a mark and malformed bytes",
       "\xEF\xBB\xBF[S]\r\nk=a\xFF\xFE b\r\nt=\xE2\x82 c\r\nlone=\xC3\r\n\xE4\xB8\xAD=wide\r\n",
       {Key("S", "k"), Key("S", "lone"),
        Differs(Key("S", "t"), "ours reads each byte of a cut sequence as a '?', the system the whole as one", "?? c"),
        Differs(Key("S", "?"), "ours matches names as Windows-1251 reads them, the system as UTF-16", "wide")}},
      {"UTF-16BE with a byte-order mark",
       "\xFE\xFF" + Utf16BeBytes("[S]\r\nk=v\r\n" + beyond),
       {Key("S", "k"), Key(Cp1251("Раздел"), Cp1251("ключ")), Section(Cp1251("Раздел"))}},
      oddLastByte("UTF-16BE with an odd last byte", "\xFE\xFF", true),
      {"NUL in section and key names",
       std::string(nulNames, sizeof nulNames - 1),
       {Key("S", "k"), Section("S"), Key("T", "k"), Key("U", "ke"), Key("U", "k"), Key("", "k")}},
      {"defaults in quotes and with blanks",
       "[S]\r\nbare\r\n",
       {WithDefault(Key("S", "none"), "\"quoted\""), WithDefault(Key("S", "none"), "'single'"),
        WithDefault(Key("S", "bare"), "\"quoted\""), WithDefault(Key("S", "none"), "\"x\"  "),
        WithDefault(Key("S", "none"), "  lead"), WithDefault(Key("S", "none"), "\"a'"),
        WithDefault(Key("S", "none"), "\""), WithDefault(Key("S", "none"), "\"\"")}},
      {"letters Windows-1251 lacks, through a settings reader",
       "\xEF\xBB\xBF[S]\r\nk=caf\xC3\xA9 na\xC3\xAFve\r\n",
       {Differs(Key("S", "k"),
                "ours reads a letter Windows-1251 lacks as '?', the system as a best-fit letter of the page",
                "caf? na?ve")}},
      oddLastByte("UTF-16LE with an odd last byte", "\xFF\xFE", false),
      {"UTF-16LE with a byte-order mark",
       "\xFF\xFE" + Utf16LeBytes(beyond),
       {Key(Cp1251("Раздел"), Cp1251("ключ")), Section(Cp1251("Раздел"))}},
  };
}

// --- Writing -------------------------------------------------------------

struct Write {
  std::string section, key, value;
};

struct WriteCase {
  const char* name;
  std::optional<std::string> before;
  std::vector<Write> writes;
  // Whether both writers leave the same bytes; where the system rewrites
  // lines the write did not touch, both files are read back instead, by
  // both readers, with the writes' keys and `readBack`.
  bool sameBytes;
  std::vector<Query> readBack;
};

std::vector<WriteCase> WriteCases() {
  return {
      {"a new file", std::nullopt, {{"S", "k", "v"}}, true, {}},
      {"a value replaced in place", "[s]\r\na=1\r\nb=2\r\n", {{"S", "A", "9"}}, true, {Key("S", "b")}},
      {"a key without = given a value", "[S]\r\nbare\r\n", {{"S", "bare", "1"}}, true, {}},
      {"a key added to its section", "[S]\r\na=1\r\n[T]\r\nb=2\r\n", {{"S", "c", "3"}}, true, {Key("T", "b")}},
      // Ours leaves a blank line before a new section, the system none.
      {"a new section after the last", "[S]\r\na=1\r\n", {{"T", "b", "2"}}, false, {Key("S", "a")}},
      {"the first of a repeated section", "[S]\r\na=1\r\n[S]\r\na=2\r\n", {{"S", "a", "3"}, {"S", "b", "4"}}, true, {}},
      {"a key spelled with blanks", "[S]\r\n  a = 1 \r\nb=2\r\n", {{"S", "a", "2"}}, true, {Key("S", "b")}},
      {"a key before the first section",
       "top=1\r\n[S]\r\nk=2\r\n",
       {{"", "top", "5"}, {"", "new", "6"}},
       true,
       {Key("S", "k")}},
      {"no final line end", "[S]\r\na=1", {{"S", "b", "2"}}, true, {Key("S", "a")}},
      // The system writes every line end as CRLF; ours keeps the untouched
      // lines' own.
      {"LF line ends kept", "[S]\na=1\nb=2\n", {{"S", "a", "3"}}, false, {Key("S", "b")}},
      // The system drops blank lines; ours keeps them.
      {"blank lines and comments kept",
       "; top\r\n\r\n[S]\r\n; note\r\na=1\r\n\r\n[T]\r\nb=2\r\n",
       {{"S", "c", "3"}},
       false,
       {Key("S", "a"), Key("T", "b")}},
      // The system writes the value without its blanks, ours as given.
      {"a value with blanks and quotes", "[S]\r\n", {{"S", "a", "  x  "}, {"S", "q", "\"quoted\""}}, false, {}},
      {"Windows-1251 names and values",
       Cp1251("[Раздел]\r\nИмя=1\r\n"),
       {{Cp1251("Раздел"), Cp1251("Имя"), Cp1251("Значение")}, {Cp1251("Раздел"), Cp1251("Ещё"), Cp1251("ё")}},
       true,
       {}},
      {"UTF-8 with a byte-order mark kept",
       "\xEF\xBB\xBF[Раздел]\r\nключ=1\r\n",
       {{Cp1251("Раздел"), Cp1251("ключ"), Cp1251("ёлка")}},
       true,
       {}},
      {"UTF-16LE with a byte-order mark kept",
       "\xFF\xFE" + Utf16LeBytes("[Раздел]\r\nключ=1\r\n"),
       {{Cp1251("Раздел"), Cp1251("ключ"), Cp1251("ёлка")}, {Cp1251("Раздел"), "new", "x"}},
       true,
       {}},
      {"UTF-16BE with a byte-order mark kept",
       "\xFE\xFF" + Utf16BeBytes("[Раздел]\r\nключ=1\r\n"),
       {{Cp1251("Раздел"), Cp1251("ключ"), Cp1251("ёлка")}, {Cp1251("Раздел"), "new", "x"}},
       true,
       {}},
      // Another section to both, after a blank line in ours.
      {"a Cyrillic section in another case",
       Cp1251("[Раздел]\r\nИмя=1\r\n"),
       {{Cp1251("РАЗДЕЛ"), Cp1251("Имя"), "2"}},
       false,
       {Key(Cp1251("Раздел"), Cp1251("Имя"))}},
      {"names with blanks", std::nullopt, {{" S\t", " k ", "v"}, {"S", "k2", "w"}}, true, {}},
      {"a key for the keys before the first section", "[S]\r\nk=1\r\n", {{"", "top", "1"}}, true, {Key("S", "k")}},
      {"a value longer than the limit", "[S]\r\n", {{"S", "v", std::string(3000, 'v')}}, true, {}},
      // IniFile.h's rule: line breaks would split the value, so ours writes
      // them as blanks; the system writes them as they are.
      {"a value with line breaks",
       "[S]\r\n",
       {{"S", "v", "a\r\nb=c"}},
       false,
       {Differs(Key("S", "v"), "ours writes line breaks as blanks, the system splits the value into lines", "a  b=c"),
        Differs(Key("S", "b"), "the system's split made a key of the value's second line", kDefault)}},
  };
}

bool NeedsAnsi1251(const std::optional<std::string>& bytes, const std::vector<Query>& queries) {
  if (bytes && HasHighBytes(*bytes)) return true;
  for (const Query& q : queries)
    if (HasHighBytes(q.section) || (q.key && HasHighBytes(*q.key))) return true;
  return false;
}

struct Run {
  std::string folder;  // UTF-8, with a separator at the end
  bool ansi1251 = false;
  std::vector<std::string> leftOut;

  // The case's own file, so no cached copy of an earlier one is read.
  std::string PathFor(const std::string& kind, size_t index) const {
    return folder + kind + std::to_string(index) + ".ini";
  }
  bool Keeps(const std::string& name, bool needs1251) {
    if (!needs1251 || ansi1251) return true;
    leftOut.push_back(name);
    return false;
  }
};

void ReadAll(Run& run) {
  const std::vector<ReadCase> cases = ReadCases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const ReadCase& c = cases[i];
    if (!run.Keeps(std::string("reading ") + c.name, NeedsAnsi1251(c.bytes, c.queries))) continue;
    const std::string path = run.PathFor("read", i);
    PutFile(path, c.bytes);
    const System system{*AnsiPath(path)};
    for (const Query& q : c.queries) Ask(c.name, path, system, q);
  }
}

void WriteAll(Run& run) {
  const std::vector<WriteCase> cases = WriteCases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const WriteCase& c = cases[i];
    std::vector<Query> queries = c.readBack;
    for (const Write& w : c.writes) {
      const auto asked = [&](const Query& q) { return q.section == w.section && q.key == w.key; };
      if (std::none_of(queries.begin(), queries.end(), asked)) queries.push_back(Key(w.section, w.key));
    }
    bool needs = NeedsAnsi1251(c.before, queries);
    for (const Write& w : c.writes) needs = needs || HasHighBytes(w.value);
    if (!run.Keeps(std::string("writing ") + c.name, needs)) continue;

    const std::string ours = run.PathFor("ours", i), theirs = run.PathFor("theirs", i);
    PutFile(ours, c.before);
    PutFile(theirs, c.before);
    const System system{*AnsiPath(theirs)};
    try {
      IniFile ini(ours);
      for (const Write& w : c.writes) ini.WriteString(w.section, w.key, w.value);
    } catch (const FileError& e) {
      Fail(std::string(c.name) + ": IniFile::WriteString: " + e.what());
      continue;
    }
    for (const Write& w : c.writes) system.Write(w.section, w.key, w.value);

    const auto a = FileBytes(ours), b = FileBytes(theirs);
    const std::string what = std::string(c.name) + ": writes leave ";
    if (c.sameBytes) {
      Alike(a == b, what + Shown(a.value_or("<no file>")) + (a == b ? "" : ", the system " + Shown(b.value_or(""))));
      continue;
    }
    std::printf("info %s%s, the system %s\n", what.c_str(), Shown(a.value_or("<no file>")).c_str(),
                Shown(b.value_or("<no file>")).c_str());
    const System oursBySystem{*AnsiPath(ours)};
    for (const Query& q : queries) {
      const std::string asked = std::string(c.name) + ": read back " + Asked(q);
      if (q.differs) {
        const std::string u = IniFile(ours).ReadString(q.section, *q.key, kDefault);
        const std::string v = IniFile(theirs).ReadString(q.section, *q.key, kDefault);
        Apart(u == q.ours && v != q.ours,
              asked + " through IniFile: " + Shown(u) + ", of the system's file " + Shown(v) + " (" + q.differs + ")");
        continue;
      }
      const std::string x = oursBySystem.Read(q.section, *q.key, kDefault),
                        y = system.Read(q.section, *q.key, kDefault);
      Alike(x == y, asked + " through the system: " + Shown(x) + (x == y ? "" : " and " + Shown(y)));
      const std::string u = IniFile(ours).ReadString(q.section, *q.key, kDefault);
      const std::string v = IniFile(theirs).ReadString(q.section, *q.key, kDefault);
      Alike(u == v, asked + " through IniFile: " + Shown(u) + (u == v ? "" : " and " + Shown(v)));
    }
  }
}

}  // namespace
}  // namespace varnock

int main() {
  using namespace varnock;
  Run run;
  run.folder = ExecutableFolder() + "ini-oracle\\";
  ::CreateDirectoryW(Utf16From(run.folder).c_str(), nullptr);
  if (!AnsiPath(run.folder)) {
    std::printf("FAIL the folder %s has no exact ANSI form for the A calls\n", run.folder.c_str());
    return 1;
  }
  run.ansi1251 = ::GetACP() == 1251;
  std::printf("info the ANSI page is %u\n", ::GetACP());
  ReadAll(run);
  WriteAll(run);
  for (const std::string& name : run.leftOut)
    std::printf("info left out, the ANSI page is not Windows-1251: %s\n", name.c_str());
  std::printf("%s: %d alike, %d apart as the table says, %d failed\n", tally.failed == 0 ? "PASSED" : "FAILED",
              tally.alike, tally.apart, tally.failed);
  return tally.failed == 0 ? 0 : 1;
}
