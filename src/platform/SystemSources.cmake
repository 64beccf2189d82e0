# The sources of src/platform that ask the operating system, one per
# facility and system, and the ones that build the same everywhere. Shared
# by the platform library and the Windows check, which builds the Win32 and
# the shared ones.
set(VARNOCK_PLATFORM_POSIX_SOURCES
  CoresPosix.cpp EnvironmentPosix.cpp ExeFolderPosix.cpp FileLayerPosix.cpp FilePatternsPosix.cpp PathPosix.cpp
  ReplacementPosix.cpp ShortDatePosix.cpp StopSignalsPosix.cpp TerminalPosix.cpp)
set(VARNOCK_PLATFORM_WIN32_SOURCES
  CoresWin32.cpp EnvironmentWin32.cpp ExeFolderWin32.cpp FileLayerWin32.cpp FilePatternsWin32.cpp PathWin32.cpp
  ReplacementWin32.cpp ShortDateWin32.cpp StopSignalsWin32.cpp TerminalWin32.cpp Win32Identity.cpp Win32Text.cpp)
# Built on every system: the shared halves the sources above complete.
set(VARNOCK_PLATFORM_SHARED_SOURCES
  CodePage.cpp ExeFolder.cpp File.cpp IniFile.cpp LocalePicture.cpp Path.cpp ProgramFolders.cpp Replacement.cpp
  ShortDate.cpp TempFile.cpp Text.cpp TextFileEncoding.cpp)
