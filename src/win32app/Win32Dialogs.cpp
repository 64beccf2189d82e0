// Message boxes, the common file dialogs, the folder browser and the shell.
#include "win32app/Win32Dialogs.h"

#include <cderr.h>
#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cwchar>
#include <string_view>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Win32Text.h"

namespace varnock {
namespace {

// Room for the names of a large choice of files at once: the dialog fails
// with FNERR_BUFFERTOOSMALL, rather than cutting the list, when it is short.
constexpr std::size_t kFileBufferUnits = 65536;
// The longest path the shell hands back from a folder choice.
constexpr std::size_t kLongPathUnits = 32768;
constexpr std::string_view kSeparators = "\\/";

// COM for the shell's dialogs on this thread, for as long as one runs; a
// thread already in another apartment keeps it.
class ComApartment {
 public:
  ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

UINT ButtonsStyle(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return MB_OK;
    case MessageButtons::YesNo: return MB_YESNO;
    case MessageButtons::AbortRetryIgnore: return MB_ABORTRETRYIGNORE;
    case MessageButtons::YesNoCancel: return MB_YESNOCANCEL;
  }
  return MB_OK;
}

UINT IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::Question: return MB_ICONQUESTION;
    case MessageIcon::None: break;
  }
  return 0;
}

std::optional<MessageAnswer> AnswerOf(int result) {
  switch (result) {
    case IDOK: return MessageAnswer::Ok;
    case IDYES: return MessageAnswer::Yes;
    case IDNO: return MessageAnswer::No;
    case IDABORT: return MessageAnswer::Abort;
    case IDRETRY: return MessageAnswer::Retry;
    case IDIGNORE: return MessageAnswer::Ignore;
    case IDCANCEL: return MessageAnswer::Cancel;
    default: break;
  }
  return std::nullopt;
}

bool Offers(MessageButtons buttons, MessageAnswer answer) {
  switch (buttons) {
    case MessageButtons::Ok: return answer == MessageAnswer::Ok;
    case MessageButtons::YesNo: return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
    case MessageButtons::AbortRetryIgnore:
      return answer == MessageAnswer::Abort || answer == MessageAnswer::Retry || answer == MessageAnswer::Ignore;
    case MessageButtons::YesNoCancel:
      return answer == MessageAnswer::Yes || answer == MessageAnswer::No || answer == MessageAnswer::Cancel;
  }
  return false;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string_view> SplitOn(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + separator.size());
  }
  return parts;
}

// A root keeps its separator ("C:\" is a folder, "C:" the drive's current one).
std::string WithoutTrailingSeparators(const std::string& folder) {
  const auto last = folder.find_last_not_of(kSeparators);
  if (last == std::string::npos) return folder;
  if (last + 1 == folder.size() || folder[last] == ':') return folder;
  return folder.substr(0, last + 1);
}

// What the folder browser reports when it opens: it selects the start
// folder then, and not before.
int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED && data != 0) {
    ::SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
  }
  return 0;
}

}  // namespace

std::wstring WindowsFileFilter(const std::string& filter) {
  std::wstring result;
  for (std::string_view entry : SplitOn(filter, ";;")) {
    entry = Trimmed(entry);
    if (entry.empty()) continue;
    std::string_view name = entry;
    std::vector<std::string_view> patterns;
    const auto open = entry.rfind('(');
    if (open != std::string_view::npos && entry.back() == ')') {
      name = Trimmed(entry.substr(0, open));
      for (std::string_view pattern : SplitOn(entry.substr(open + 1, entry.size() - open - 2), " ")) {
        if (!pattern.empty()) patterns.push_back(pattern);
      }
    }
    if (patterns.empty()) patterns.push_back("*");
    std::string shown;
    std::string filterPatterns;
    for (std::string_view pattern : patterns) {
      const std::string windows = pattern == "*" ? std::string("*.*") : std::string(pattern);
      shown += (shown.empty() ? "" : ",") + windows;
      filterPatterns += (filterPatterns.empty() ? "" : ";") + windows;
    }
    result += Utf16From(std::string(name) + " (" + shown + ")");
    result += L'\0';
    result += Utf16From(filterPatterns);
    result += L'\0';
  }
  if (!result.empty()) result += L'\0';
  return result;
}

std::vector<std::string> ChosenFileNames(const wchar_t* buffer, std::size_t size) {
  std::vector<std::wstring> parts;
  std::size_t at = 0;
  while (at < size && buffer[at] != L'\0') {
    std::size_t end = at;
    while (end < size && buffer[end] != L'\0') ++end;
    parts.emplace_back(buffer + at, end - at);
    at = end + 1;
  }
  std::vector<std::string> names;
  if (parts.size() == 1) {
    names.push_back(Utf8From(parts.front()));
    return names;
  }
  const std::wstring& folder = parts.empty() ? std::wstring() : parts.front();
  const bool separated = !folder.empty() && (folder.back() == L'\\' || folder.back() == L'/');
  for (std::size_t i = 1; i < parts.size(); ++i) {
    names.push_back(Utf8From(separated ? folder + parts[i] : folder + L'\\' + parts[i]));
  }
  return names;
}

std::string NearestExistingFolder(const std::string& folder) {
  std::string path = folder;
  while (!path.empty()) {
    if (FolderExists(path)) return WithoutTrailingSeparators(path);
    const auto last = path.find_last_not_of(kSeparators);
    if (last == std::string::npos) break;
    const auto cut = path.find_last_of(kSeparators, last);
    if (cut == std::string::npos) break;
    path.resize(cut + 1);
  }
  return {};
}

HWND Win32Dialogs::Owner() const { return owner_ != nullptr && ::IsWindow(owner_) ? owner_ : nullptr; }

MessageAnswer Win32Dialogs::ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                                        MessageIcon icon) {
  const std::wstring wideText = Utf16From(text);
  const std::wstring wideCaption = Utf16From(caption);
  const int result = ::MessageBoxW(Owner(), wideText.c_str(), wideCaption.c_str(),
                                   MB_APPLMODAL | ButtonsStyle(buttons) | IconStyle(icon));
  const std::optional<MessageAnswer> answer = AnswerOf(result);
  // A box that could not be shown answers as one closed.
  return answer && Offers(buttons, *answer) ? *answer : ClosedBoxAnswer(buttons);
}

std::vector<std::string> Win32Dialogs::RunFileDialog(const FileDialogRequest& request, bool save, bool several) {
  const std::wstring filter = WindowsFileFilter(request.filter);
  const std::wstring title = Utf16From(request.title);
  const std::wstring folder = Utf16From(NearestExistingFolder(request.folder));
  std::string suffix = request.defaultSuffix;
  suffix.erase(0, suffix.find_first_not_of('.'));
  const std::wstring defaultSuffix = Utf16From(suffix);
  std::wstring offered = Utf16From(request.fileName);
  std::vector<wchar_t> buffer(kFileBufferUnits, L'\0');

  for (;;) {
    std::fill(buffer.begin(), buffer.end(), L'\0');
    std::copy_n(offered.begin(), std::min(offered.size(), buffer.size() - 1), buffer.begin());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = Owner();
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = defaultSuffix.empty() ? nullptr : defaultSuffix.c_str();
    // The current folder stays where it is: a handler that wants it moved
    // moves it itself. A typed name of a missing file is taken as it stands,
    // and replacing a file is asked about by the caller.
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (several) dialog.Flags |= OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;

    const BOOL chosen = save ? ::GetSaveFileNameW(&dialog) : ::GetOpenFileNameW(&dialog);
    if (chosen) {
      // One name is all there is: what follows its end may be left of the
      // offered name. Several come as a folder and names after it.
      const bool listed = several && dialog.nFileOffset > 0 && buffer[dialog.nFileOffset - 1] == L'\0';
      if (listed) return ChosenFileNames(buffer.data(), buffer.size());
      return {Utf8From(std::wstring(buffer.data()))};
    }

    const DWORD error = ::CommDlgExtendedError();
    if (error == 0) return {};
    // An offered name the dialog will not take must not keep it from
    // opening at all.
    if (error == FNERR_INVALIDFILENAME && !offered.empty()) {
      offered.clear();
      continue;
    }
    if (error == FNERR_BUFFERTOOSMALL) {
      ShowMessage("Too many files are selected at once. Select fewer files and try again.", "Varnock",
                  MessageButtons::Ok, MessageIcon::Warning);
    } else {
      std::array<char, 16> code{};
      std::snprintf(code.data(), code.size(), "0x%04lX", static_cast<unsigned long>(error));
      ShowMessage("The file dialog could not be shown (error " + std::string(code.data()) + ").", "Varnock",
                  MessageButtons::Ok, MessageIcon::Error);
    }
    return {};
  }
}

std::optional<std::string> Win32Dialogs::ChooseOpenFile(const FileDialogRequest& request) {
  std::vector<std::string> names = RunFileDialog(request, false, false);
  if (names.empty()) return std::nullopt;
  return names.front();
}

ChosenFiles Win32Dialogs::ChooseOpenFiles(const FileDialogRequest& request) {
  ChosenFiles chosen;
  chosen.files = RunFileDialog(request, false, true);
  // Several names come after the folder the dialog showed; one comes as a
  // whole path, its own folder the nearest this dialog tells.
  if (!chosen.files.empty()) chosen.folder = FolderOf(chosen.files.front());
  return chosen;
}

std::optional<std::string> Win32Dialogs::ChooseSaveFile(const FileDialogRequest& request) {
  std::vector<std::string> names = RunFileDialog(request, true, false);
  if (names.empty()) return std::nullopt;
  return names.front();
}

std::optional<std::string> Win32Dialogs::ChooseFolder(FolderChooserStyle style, const std::string& title,
                                                      const std::string& startFolder) {
  const ComApartment apartment;
  const std::wstring wideTitle = Utf16From(title);
  const std::wstring start = Utf16From(NearestExistingFolder(startFolder));
  BROWSEINFOW browse{};
  browse.hwndOwner = Owner();
  browse.lpszTitle = wideTitle.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  if (style == FolderChooserStyle::NewStyle) browse.ulFlags |= BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
  browse.lpfn = BrowseCallback;
  browse.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
  PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&browse);
  if (chosen == nullptr) return std::nullopt;
  std::wstring path(kLongPathUnits, L'\0');
  BOOL named = ::SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
  if (!named) {
    path.assign(MAX_PATH, L'\0');
    named = ::SHGetPathFromIDListW(chosen, path.data());
  }
  ::CoTaskMemFree(chosen);
  path.resize(std::wcslen(path.c_str()));
  if (!named || path.empty()) return std::nullopt;
  return Utf8From(path);
}

void Win32Dialogs::OpenFolder(const std::string& folder) {
  // Only a folder is handed to the shell, as a document to open: never a
  // program, and never a command line to run.
  if (folder.empty() || !FolderExists(folder)) return;
  const ComApartment apartment;
  const std::wstring wide = Utf16From(folder);
  ::ShellExecuteW(Owner(), L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace varnock
