#pragma once
// Binding the fitting library: always by absolute path, from the program's
// own folder; never by bare name and never from the current folder. The
// library is loaded with all symbols resolved at once and never released;
// callers bind it again and look entries up at each use.
#include <string>

namespace platform {

// The folder of the running program, with a trailing "/".
std::string programFolder();
// Tests: the folder to take as the program's folder (absolute; a trailing
// "/" is added). An empty name goes back to the running program's.
void overrideProgramFolder(std::string folder);

// The fitting library's file in the program's folder.
std::string fittingLibraryPath();

// Loads a shared library by absolute path. Returns its handle, or null
// when the path is not absolute or the library cannot be loaded (error
// receives the reason).
void* bindLibrary(const std::string& absolutePath, std::string* error = nullptr);

// Looks an entry up by name; null when the library has none.
void* libraryEntry(void* library, const char* name);

}  // namespace platform
