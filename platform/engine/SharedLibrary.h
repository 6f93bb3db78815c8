#pragma once
// Shared libraries opened when their first function is wanted rather than linked: a linked
// library (and every one it pulls in) is loaded and bound at each start of the program, also by
// the commands that never call it. A facility lists its functions once, as
//   #define TARNFELL_ZLIB_FUNCTIONS(X) X(deflate) X(inflate)
// and declares a struct of pointers with TARNFELL_LIBRARY_MEMBER, which its loader fills with
// TARNFELL_LIBRARY_FIND. The page links its libraries, so there the functions are taken as linked.
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class SharedLibraries {
  public:
    // The function `name` of the library file `file` (a soname, found as the system finds
    // libraries), the file opened on its first function and kept for the process; null once a
    // file or function was missing, the first of them kept in FailedFile() and Error().
    void* Find(const char* file, const char* name);

    bool Failed() const { return !failedFile_.empty(); }
    const std::string& FailedFile() const { return failedFile_; }
    const std::string& Error() const { return error_; }
    // "WHAT (file) cannot be loaded: reason" for the first failure, empty when none failed.
    std::string Why(const std::string& what) const {
        return Failed() ? what + " (" + failedFile_ + ") cannot be loaded: " + error_ : std::string();
    }

  private:
    std::vector<std::pair<std::string, void*>> handles_;
    std::string failedFile_, error_;
};

}  // namespace Engine

#define TARNFELL_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
// The symbol's own name after the headers' renaming macros (ICU's versioned names).
#define TARNFELL_LIBRARY_SYMBOL(name) TARNFELL_LIBRARY_SYMBOL_TEXT(name)
#define TARNFELL_LIBRARY_SYMBOL_TEXT(name) #name
#ifdef __EMSCRIPTEN__
#define TARNFELL_LIBRARY_FIND(libraries, file, name) (&::name)
#else
#define TARNFELL_LIBRARY_FIND(libraries, file, name) \
    reinterpret_cast<decltype(&::name)>((libraries).Find(file, TARNFELL_LIBRARY_SYMBOL(name)))
#endif
