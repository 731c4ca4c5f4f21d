#pragma once

// A library the game opens itself the first time it needs it (dlopen), rather than with the
// program, and the functions it looks up in it for its table of them.

#include <string>
#include <utility>

#include <dlfcn.h>

#include "platform/system/result.hpp"

namespace kestrune {

class LoadedLibrary {
  public:
    // Never closed again: what the library sets up lives as long as the process.
    static Result<LoadedLibrary> Open(std::string soname) {
        void* handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            return Failure(soname + " could not be loaded: " + (why != nullptr ? why : "unknown"));
        }
        return LoadedLibrary(std::move(soname), handle);
    }

    // Looks `name` up in the library and the ones it loaded with it; the first name not found
    // is what Table says.
    template <class Function>
    void Resolve(const char* name, Function& function) {
        function = reinterpret_cast<Function>(::dlsym(_handle, name));
        if (function == nullptr && _missing.empty()) _missing = name;
    }

    // `table` when every function was found, else the name of the first that was not.
    template <class Functions>
    Result<Functions> Table(Functions table) const {
        if (!_missing.empty()) return Failure(_soname + " has no " + _missing);
        return table;
    }

  private:
    LoadedLibrary(std::string soname, void* handle) : _soname(std::move(soname)), _handle(handle) {}

    std::string _soname;
    void* _handle;
    std::string _missing;
};

}  // namespace kestrune
